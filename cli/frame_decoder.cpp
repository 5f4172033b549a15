/*
 * Explains one eight-byte frame. decodeFrame checks the lead, checksum and command code, and hands
 * the frame on by direction only when all three hold, since both decoders look the code up without
 * testing the result. They fill in the operation, and the value for a query's answer, or add to
 * problems; a frame with no problems gets its kind. describeMeaning then words the result.
 */
#include "cli/frame_decoder.h"

#include <cstdio>

#include "cli/request_encoder.h"
#include "cli/value_checks.h"
#include "protocol/floor_codec.h"

namespace liftdesk {

namespace {
using Kind = UnitOperation::Kind;

std::string hexByte(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// Ports travel as themselves up to 9 and as packed decimal 0x10 to 0x16 above.
int portOfPackedByte(std::uint8_t byte) {
    // Tries every port through the encoder's own packing, so the rule is kept in one place. 0x12
    // gives 12; 0x0A matches no port and gives 0, which the caller reports.
    for (int port = 1; port <= kPortCount; ++port)
        if (adjustRequestParam(CMD_FLOOR_QUERY, static_cast<std::uint8_t>(port)) == byte) return port;
    return 0;
}

bool isDecimalFloor(const std::string& text) { return checkFloor(text).empty(); }

void decodePortByte(const FrameBytes& frame, FrameMeaning& out) {
    out.op.port = portOfPackedByte(frame[2]);
    if (!out.op.port) out.problems.push_back("byte 2 " + hexByte(frame[2]) + " is not a port (1 to 9, 0x10 to 0x16)");
}

void decodeComposite(const FrameBytes& frame, FrameMeaning& out) {
    // Both halves count from zero: 0x14 is ID 1 + 1 = 2 and port 4 + 1 = 5. Any byte value gives
    // an ID and a port from 1 to 16, so there is nothing to refuse here.
    out.op.extensionId = (frame[2] >> 4) + 1;
    out.op.port = (frame[2] & 0x0F) + 1;
}

void decodeRequest(const FrameBytes& frame, FrameMeaning& out) {
    const std::uint8_t code = frame[1];
    switch (code) {
    case CMD_FLOOR_SET:
    case CMD_FLOOR_QUERY:
    case CMD_FLOOR_DELETE:
        out.op.kind = code == CMD_FLOOR_SET ? Kind::SetFloor : code == CMD_FLOOR_QUERY ? Kind::GetFloor : Kind::DeleteFloor;
        decodePortByte(frame, out);
        break;
    case CMD_EXT_SET:
    case CMD_EXT_QUERY:
    case CMD_EXT_DELETE:
        out.op.kind = code == CMD_EXT_SET ? Kind::SetExt : code == CMD_EXT_QUERY ? Kind::GetExt : Kind::DeleteExt;
        // A zero in byte 2 is also the address of ID 1, port 1, so byte 3 has to tell the two
        // apart: 82 0D 00 0F ... deletes everything.
        if (code == CMD_EXT_DELETE && frame[2] == 0 && frame[3] == kDeleteAllFlags)
            out.op.kind = Kind::DeleteAll;
        else
            decodeComposite(frame, out);
        break;
    default: {
        // The codes left over are those of the settings. The lookup is dereferenced at once, which
        // relies on decodeFrame having refused codes outside 1 to 13.
        const SettingSpec& spec = *settingForCode(code);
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
        if (!isDecimalFloor(out.op.floor))
            out.problems.push_back("bytes 3 to 6 hold no floor of 1 to 5 digits");
    }
    // The comparison below encodes the operation again, so it needs a port, parameter and floor
    // that passed the checks above.
    if (!out.problems.empty()) return;

    // Anything else that is off (flags, unused bytes, nibbles) shows against the canonical frame.
    const RequestFrame canonical = encodeRequest(out.op);
    if (canonical.bytes != frame)
        out.problems.push_back("not the request for '" + operationLabel(out.op) + "', which is " +
                               frameToHex(canonical.bytes));
}

// Unlike a request, an answer is not compared with a canonical frame. A bad address or status goes
// to problems and makes the frame invalid; a query's unreadable value goes to valueProblem, and
// the frame still counts as an answer.
void decodeAnswer(const FrameBytes& frame, FrameMeaning& out) {
    const std::uint8_t code = frame[1];
    switch (code) {
    case CMD_FLOOR_SET:
    case CMD_EXT_SET:
        // The unit echoes the request: the port or composite address, and the floor it took. An
        // acknowledgement without digits says nothing about the floor.
        out.op.kind = code == CMD_FLOOR_SET ? Kind::SetFloor : Kind::SetExt;
        if (code == CMD_FLOOR_SET)
            decodePortByte(frame, out);
        else
            decodeComposite(frame, out);
        out.op.floor = floorTextOf(frame);
        if (!out.op.floor.empty() && !isDecimalFloor(out.op.floor)) {
            out.problems.push_back("bytes 3 to 6 hold no floor of 1 to 5 digits");
            out.op.floor.clear();
        }
        break;
    case CMD_FLOOR_QUERY:
    case CMD_EXT_QUERY:
        out.op.kind = code == CMD_FLOOR_QUERY ? Kind::GetFloor : Kind::GetExt;
        if (code == CMD_FLOOR_QUERY)
            decodePortByte(frame, out);
        else
            decodeComposite(frame, out);
        // A query's value is set even when it is empty, which reads as "no floor". A value left
        // unset reads as "done", so the two must not be merged.
        out.value = floorTextOf(frame);
        if (!out.value->empty() && !isDecimalFloor(*out.value))
            out.valueProblem = "bytes 3 to 6 hold no floor of 1 to 5 digits";
        break;
    case CMD_FLOOR_DELETE:
    case CMD_EXT_DELETE:
        // Either delete code with these flags is taken as delete-all, and byte 2 is not looked at.
        if (frame[3] == kDeleteAllFlags) {
            out.op.kind = Kind::DeleteAll;
        } else if (code == CMD_FLOOR_DELETE) {
            out.op.kind = Kind::DeleteFloor;
            decodePortByte(frame, out);
        } else {
            out.op.kind = Kind::DeleteExt;
            decodeComposite(frame, out);
        }
        break;
    default: {
        const SettingSpec& spec = *settingForCode(code);
        if (frame[2] == spec.queryParam) {
            out.op = UnitOperation::getSetting(spec);
            // The value travels in byte 6: in 63 05 FF 00 FF FF 0D 11 it is 0x0D = 13, and (13 -
            // 1) * 5 gives the 60 seconds of unlock1.
            out.value = settingValueText(spec, frame[6]);
            if (!out.value)
                out.valueProblem = "value " + std::to_string(frame[6]) + " is not a " + spec.name + " value (" +
                                   allowedValues(spec) + ")";
        } else if (spec.isSeconds() && !isSettableParam(spec, frame[2])) {
            // Any other status acknowledges a time; only a time the unit can hold (seconds / 5 + 1,
            // echoed from the request) says which.
            out.op = UnitOperation::setSetting(spec, 0);
            // Marks the 0 passed above as no real parameter, so it is not taken for a time the
            // unit confirmed.
            out.op.hasParam = false;
        } else if (isSettableParam(spec, frame[2])) {
            out.op = UnitOperation::setSetting(spec, frame[2]);
        } else {
            out.problems.push_back("status " + std::to_string(frame[2]) + " is neither an acknowledgement nor a " +
                                   spec.name + " answer");
        }
    }
    }
}
}  // namespace

FrameMeaning decodeFrame(const FrameBytes& frame) {
    FrameMeaning out;
    const bool isRequest = frame[0] == kRequestLead;
    if (!isRequest && frame[0] != kResponseLead)
        out.problems.push_back("lead byte " + hexByte(frame[0]) + " is neither 0x82 (request) nor 0x63 (answer)");
    if (!hasMatchingChecksum(frame))
        out.problems.push_back("checksum " + hexByte(frame[7]) + " should be " + hexByte(frameChecksum(frame)));
    if (frame[1] < CMD_FLOOR_SET || frame[1] > CMD_EXT_DELETE)
        out.problems.push_back("command code " + std::to_string(frame[1]) + " is not 1 to 13");
    // The checks above all run before this return, so one frame can report a wrong lead, checksum
    // and code together.
    if (!out.problems.empty()) return out;

    if (isRequest)
        decodeRequest(frame, out);
    else
        decodeAnswer(frame, out);
    if (out.problems.empty()) out.kind = isRequest ? FrameMeaning::Kind::Request : FrameMeaning::Kind::Answer;
    return out;
}

std::string describeMeaning(const FrameMeaning& meaning) {
    switch (meaning.kind) {
    case FrameMeaning::Kind::Request:
        return "request " + operationLabel(meaning.op);
    case FrameMeaning::Kind::Answer: {
        std::string out = "answer to " + operationLabel(meaning.op) + ": ";
        // The value problem comes first because a floor that failed its check is still held in
        // value and would otherwise be printed as a good one.
        if (!meaning.valueProblem.empty()) return out + meaning.valueProblem;
        if (!meaning.value) return out + "done";
        return out + (meaning.value->empty() ? std::string("no floor") : *meaning.value);
    }
    case FrameMeaning::Kind::Invalid:
        break;
    }
    std::string out = "invalid:";
    for (std::size_t i = 0; i < meaning.problems.size(); ++i) out += (i ? "; " : " ") + meaning.problems[i];
    return out;
}

}  // namespace liftdesk
