/*
 * Reads an eight-byte frame back into the operation it stands for and puts that into words.
 * decodeFrame checks lead, checksum and command code, then passes the frame to decodeRequest or
 * decodeAnswer, which fill in one FrameMeaning. An entry in its problems list makes the frame
 * invalid, so the kind is set only at the end, when the list is still empty. A request is encoded
 * again from what was read and must match byte for byte; an answer with an odd value stays an
 * answer and carries valueProblem instead.
 */
#include "client/frame_meaning.h"

#include "base/hex_text.h"

#include "client/setting_values.h"
#include "protocol/floor_codec.h"
#include "protocol/port_byte.h"
#include "protocol/request_encoder.h"
#include "protocol/unit_answer.h"
#include "protocol/unit_commands.h"

namespace liftdesk {

namespace {
using Kind = UnitOperation::Kind;

std::string hexByte(std::uint8_t value) {
    std::string text = "0x";
    appendHex(text, value);
    return text;
}

void decodePortByte(const FrameBytes& frame, FrameMeaning& out) {
    out.op.port = portOfPortByte(frame[2]);
    if (!out.op.port) out.problems.push_back("byte 2 " + hexByte(frame[2]) + " is not a port (1 to 9, 0x10 to 0x16)");
}

void decodeComposite(const FrameBytes& frame, FrameMeaning& out) {
    out.op.extensionId = extensionIdOfAddress(frame[2]);
    out.op.port = portOfAddress(frame[2]);
}

// The floor operation of a command: its action on a port or an extension.
Kind floorKind(const CommandSpec& command) {
    const bool ext = command.isExtension();
    switch (command.action) {
    case CommandAction::SetFloor: return ext ? Kind::SetExt : Kind::SetFloor;
    case CommandAction::QueryFloor: return ext ? Kind::GetExt : Kind::GetFloor;
    // Both leave the switch for the delete kinds below, so callers must pass floor commands only.
    case CommandAction::DeleteFloor:
    case CommandAction::Setting: break;
    }
    return ext ? Kind::DeleteExt : Kind::DeleteFloor;
}

void decodeRequest(const FrameBytes& frame, const CommandSpec& command, FrameMeaning& out) {
    switch (command.address) {
    case CommandAddress::PortByte:
        out.op.kind = floorKind(command);
        decodePortByte(frame, out);
        break;
    case CommandAddress::CompositeAddress:
        out.op.kind = floorKind(command);
        // Both bytes must match to mean the whole unit: address 0 with other flags is still
        // decoded as a single extension address.
        if (command.action == CommandAction::DeleteFloor && frame[2] == 0 && frame[3] == kDeleteAllFlags)
            out.op.kind = Kind::DeleteAll;
        else
            decodeComposite(frame, out);
        break;
    case CommandAddress::SettingParam: {
        const SettingSpec& spec = *command.setting();
        // The query parameter is tested before the settable ones, and either match replaces the
        // whole operation, not just its kind.
        if (frame[2] == spec.queryParam)
            out.op = UnitOperation::getSetting(spec);
        else if (isSettableParam(spec, frame[2]))
            out.op = UnitOperation::setSetting(spec, frame[2]);
        else
            out.problems.push_back("parameter " + std::to_string(frame[2]) + " neither asks for nor sets " + spec.name +
                                   " (" + allowedValues(spec) + ")");
    }
    }
    if (out.op.kind == Kind::SetFloor || out.op.kind == Kind::SetExt) {
        out.op.floor = floorTextOf(frame);
        if (!isFloorText(out.op.floor))
            out.problems.push_back("bytes 3 to 6 hold no floor of 1 to 5 digits");
    }
    // After a problem the operation may be incomplete, and comparing its encoding would only add a
    // second, misleading message.
    if (!out.problems.empty()) return;

    // Anything else that is off (flags, unused bytes, nibbles) shows against the canonical frame.
    const std::optional<RequestFrame> canonical = encodeRequest(out.op);
    if (canonical && canonical->bytes != frame)
        out.problems.push_back("not the request for '" + operationLabel(out.op) + "', which is " +
                               frameToHex(canonical->bytes));
}

void decodeAnswer(const FrameBytes& frame, FrameMeaning& out) {
    // The qualified name is needed: a plain decodeAnswer would find this function, which hides the
    // protocol's decoder.
    const std::optional<UnitAnswer> answer = liftdesk::decodeAnswer(frame, PortReading::ByCommand);
    if (!answer) return;  // lead, checksum and code were checked before
    const bool ext = answer->extension;
    // Fills in what the floor answers share, choosing the port or extension kind. A missing port
    // is a problem only for a port answer; an extension answer is not checked here.
    auto withPort = [&](Kind normal, Kind extension) {
        out.op.kind = ext ? extension : normal;
        out.op.port = answer->port;
        out.op.extensionId = answer->extensionId;
        if (!ext && !answer->port) out.problems.push_back("byte 2 " + hexByte(frame[2]) + " is not a port (1 to 9, 0x10 to 0x16)");
    };
    switch (answer->kind) {
    case UnitAnswer::Kind::FloorStored:
        // The unit echoes the request: the port or composite address, and the floor it took. An
        // acknowledgement without digits says nothing about the floor.
        withPort(Kind::SetFloor, Kind::SetExt);
        out.op.floor = answer->floor;
        // An empty floor passes, as an acknowledgement may come without digits. A malformed one is
        // reported and cleared, so the operation does not keep a floor that is none.
        if (!out.op.floor.empty() && !isFloorText(out.op.floor)) {
            out.problems.push_back("bytes 3 to 6 hold no floor of 1 to 5 digits");
            out.op.floor.clear();
        }
        break;
    case UnitAnswer::Kind::Floor:
        withPort(Kind::GetFloor, Kind::GetExt);
        out.value = answer->floor;
        // Goes to valueProblem, not problems: the frame still answers the query, only its content
        // is unreadable. The raw text stays in value, and "" means the unit has no floor there.
        if (!out.value->empty() && !isFloorText(*out.value))
            out.valueProblem = "bytes 3 to 6 hold no floor of 1 to 5 digits";
        break;
    case UnitAnswer::Kind::FloorDeleted:
        withPort(Kind::DeleteFloor, Kind::DeleteExt);
        break;
    case UnitAnswer::Kind::DeletedAll:
        out.op.kind = Kind::DeleteAll;
        break;
    case UnitAnswer::Kind::SettingValue: {
        const SettingSpec& spec = *answer->setting;
        out.op = UnitOperation::getSetting(spec);
        out.value = settingValueText(spec, answer->value);
        if (!out.value)
            out.valueProblem = "value " + std::to_string(answer->value) + " is not a " + spec.name + " value (" +
                               allowedValues(spec) + ")";
        break;
    }
    case UnitAnswer::Kind::SettingAcknowledged: {
        const SettingSpec& spec = *answer->setting;
        // By the formula below, 30 seconds come back as status 30 / 5 + 1 = 7. If 7 is settable
        // the else branch names that time; a status that is not settable acknowledges the write
        // without telling the time.
        if (spec.isSeconds() && !isSettableParam(spec, answer->status)) {
            // Any other status acknowledges a time; only a time the unit can hold (seconds / 5 + 1,
            // echoed from the request) says which.
            out.op = UnitOperation::setSetting(spec, 0);
            // The 0 above only fills the argument; without this line the operation would claim
            // that parameter 0 was set.
            out.op.hasParam = false;
        } else {
            // For a setting that is not a time, the status is taken as the parameter without a
            // check here.
            out.op = UnitOperation::setSetting(spec, answer->status);
        }
        break;
    }
    case UnitAnswer::Kind::SettingOther:
        out.problems.push_back("status " + std::to_string(answer->status) + " is neither an acknowledgement nor a " +
                               answer->setting->name + " answer");
        break;
    }
}
}  // namespace

// The three checks on lead, checksum and command code all run, so a frame with several faults
// reports them together.
FrameMeaning decodeFrame(const FrameBytes& frame) {
    FrameMeaning out;
    // An unknown lead also counts as "not a request", but the early return below keeps such a
    // frame from being decoded as an answer.
    const bool isRequest = frame[0] == kRequestLead;
    if (!isRequest && frame[0] != kResponseLead)
        out.problems.push_back("lead byte " + hexByte(frame[0]) + " is neither 0x82 (request) nor 0x63 (answer)");
    if (!hasMatchingChecksum(frame))
        out.problems.push_back("checksum " + hexByte(frame[7]) + " should be " + hexByte(frameChecksum(frame)));
    const CommandSpec* command = findCommand(frame[1]);
    if (!command)
        out.problems.push_back("command code " + std::to_string(frame[1]) + " is not " +
                               std::to_string(kCommands.front().code) + " to " + std::to_string(kCommands.back().code));
    // Also guards the dereference of command: a null one has added a problem by now.
    if (!out.problems.empty()) return out;

    if (isRequest)
        decodeRequest(frame, *command, out);
    else
        decodeAnswer(frame, out);
    // Until here the kind is Invalid by default, so a decoder rejects a frame just by adding a
    // problem.
    if (out.problems.empty()) out.kind = isRequest ? FrameMeaning::Kind::Request : FrameMeaning::Kind::Answer;
    return out;
}

std::string describeMeaning(const FrameMeaning& meaning) {
    switch (meaning.kind) {
    case FrameMeaning::Kind::Request:
        return "request " + operationLabel(meaning.op);
    case FrameMeaning::Kind::Answer: {
        std::string out = "answer to " + operationLabel(meaning.op) + ": ";
        // Must come before the value: a malformed floor sets both, and its raw text would
        // otherwise be printed as the answer.
        if (!meaning.valueProblem.empty()) return out + meaning.valueProblem;
        if (!meaning.value) return out + "done";
        return out + (meaning.value->empty() ? std::string("no floor") : *meaning.value);
    }
    case FrameMeaning::Kind::Invalid:
        break;
    }
    std::string out = "invalid:";
    // Two problems a and b give "invalid: a; b".
    for (std::size_t i = 0; i < meaning.problems.size(); ++i) out += (i ? "; " : " ") + meaning.problems[i];
    return out;
}

}  // namespace liftdesk
