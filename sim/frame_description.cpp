/*
 * Looks up the command byte b[1] in the command table and from that chooses which other bytes to
 * spell out. Requests are read straight from their bytes, answers through decodeAnswer(), and both
 * share the helpers for addresses, settings and floors. A code that is not in the table still
 * gives a line: the hex and "unknown command".
 */
#include "sim/frame_description.h"

#include "protocol/floor_codec.h"
#include "protocol/port_byte.h"
#include "protocol/unit_answer.h"
#include "protocol/unit_commands.h"
#include "protocol/unit_settings.h"

namespace liftdesk {

namespace {

const char* commandName(const CommandSpec* command) { return command ? command->name : "unknown command"; }

// A port byte that names no port shows as the byte itself.
std::string addressText(const CommandSpec& command, std::uint8_t b2) {
    if (!command.isExtension()) {
        const int port = portOfPortByte(b2);
        return ", port " + std::to_string(port ? port : b2);
    }
    // For an extension command the one byte holds both the ID and the port.
    return ", ID " + std::to_string(extensionIdOfAddress(b2)) + " port " + std::to_string(portOfAddress(b2));
}

std::string settingText(const SettingSpec& spec, std::uint8_t value) {
    std::string text = std::to_string(value);
    if (spec.isSeconds()) text += " (" + std::to_string(secondsOfParam(value)) + " s)";
    return text;
}

std::string floorText(const FrameBytes& bytes) {
    const std::string floor = floorTextOf(bytes);
    return floor.empty() ? ", no floor" : ", floor " + floor;
}

}  // namespace

std::string describeRequest(const RequestFrame& request) {
    const FrameBytes& b = request.bytes;
    // Tested before the table lookup, as the general path would go on to print b[2] as an address.
    if (b[1] == CMD_EXT_DELETE && b[3] == kDeleteAllFlags) return frameToHex(b) + "  delete all";
    const CommandSpec* command = findCommand(b[1]);
    const std::string text = frameToHex(b) + "  " + commandName(command);
    if (!command) return text;
    if (command->action == CommandAction::Setting) {
        const SettingSpec& spec = *command->setting();
        // One command both reads and writes a setting: b[2] equal to queryParam asks for the
        // value, and any other b[2] is the value to store.
        return text + (b[2] == spec.queryParam ? ", query" : ", set " + settingText(spec, b[2]));
    }
    const std::string floor = command->action == CommandAction::SetFloor ? floorText(b) : std::string();
    return text + addressText(*command, b[2]) + floor;
}

// What the answer says, read by the one answer decoder; a frame sent with a spoiled checksum is
// described as the answer it was meant to be.
std::string describeResponse(const ResponseFrame& response) {
    const FrameBytes& b = response.bytes;
    // Rebuilding the frame from bytes 1 to 6 gives it a fresh checksum, while the hex text below
    // still shows the bytes as sent.
    const std::optional<UnitAnswer> answer =
        decodeAnswer(ResponseFrame::create(b[1], b[2], b[3], b[4], b[5], b[6]).bytes, PortReading::ByCommand);
    const CommandSpec* command = findCommand(b[1]);
    std::string text = frameToHex(b) + "  ";
    if (!answer) return text + commandName(command);
    if (answer->kind == UnitAnswer::Kind::DeletedAll) return text + "delete all, done";
    text += commandName(command);
    using Kind = UnitAnswer::Kind;
    // These cases dereference command or setting unchecked, relying on what decodeAnswer()
    // accepted. The default takes each remaining kind as a setting written, so a new kind without
    // a setting needs its own case.
    switch (answer->kind) {
    case Kind::FloorStored: return text + addressText(*command, b[2]) + " stored";
    case Kind::Floor: return text + addressText(*command, b[2]) + floorText(b);
    case Kind::FloorDeleted: return text + addressText(*command, b[2]) + " deleted";
    case Kind::SettingValue: return text + " is " + settingText(*answer->setting, answer->value);
    default: return text + " set to " + settingText(*answer->setting, answer->status);
    }
}

}  // namespace liftdesk
