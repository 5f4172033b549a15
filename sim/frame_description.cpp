#include "sim/frame_description.h"

#include "protocol/floor_codec.h"
#include "protocol/port_byte.h"
#include "protocol/unit_answer.h"
#include "protocol/unit_settings.h"

namespace liftdesk {

namespace {

const char* commandName(std::uint8_t code) {
    static const char* const names[] = {"floor set",     "floor query",     "floor delete",      "card permission",
                                        "unlock time 1", "unlock time 2",   "system type",       "docking mode",
                                        "elevator call", "port function",   "extension set",     "extension query",
                                        "extension delete"};
    return code >= CMD_FLOOR_SET && code <= CMD_EXT_DELETE ? names[code - 1] : "unknown command";
}

bool isPortCommand(std::uint8_t code) { return code >= CMD_FLOOR_SET && code <= CMD_FLOOR_DELETE; }
bool isExtensionCommand(std::uint8_t code) { return code >= CMD_EXT_SET && code <= CMD_EXT_DELETE; }

// A port byte that names no port shows as the byte itself.
std::string addressText(std::uint8_t code, std::uint8_t b2) {
    if (isPortCommand(code)) {
        const int port = portOfPortByte(b2);
        return ", port " + std::to_string(port ? port : b2);
    }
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
    if (b[1] == CMD_EXT_DELETE && b[3] == kDeleteAllFlags) return frameToHex(b) + "  delete all";
    std::string text = frameToHex(b) + "  " + commandName(b[1]);
    if (isPortCommand(b[1]) || isExtensionCommand(b[1])) {
        text += addressText(b[1], b[2]);
        if (b[1] == CMD_FLOOR_SET || b[1] == CMD_EXT_SET) text += floorText(b);
    } else if (const SettingSpec* spec = settingForCode(b[1])) {
        text += b[2] == spec->queryParam ? ", query" : ", set " + settingText(*spec, b[2]);
    }
    return text;
}

// What the answer says, read by the one answer decoder; a frame sent with a spoiled checksum is
// described as the answer it was meant to be.
std::string describeResponse(const ResponseFrame& response) {
    const FrameBytes& b = response.bytes;
    const std::optional<UnitAnswer> answer =
        decodeAnswer(ResponseFrame::create(b[1], b[2], b[3], b[4], b[5], b[6]).bytes, PortReading::ByCommand);
    std::string text = frameToHex(b) + "  ";
    if (!answer) return text + commandName(b[1]);
    if (answer->kind == UnitAnswer::Kind::DeletedAll) return text + "delete all, done";
    text += commandName(b[1]);
    using Kind = UnitAnswer::Kind;
    switch (answer->kind) {
    case Kind::FloorStored: return text + addressText(b[1], b[2]) + " stored";
    case Kind::Floor: return text + addressText(b[1], b[2]) + floorText(b);
    case Kind::FloorDeleted: return text + addressText(b[1], b[2]) + " deleted";
    case Kind::SettingValue: return text + " is " + settingText(*answer->setting, answer->value);
    default: return text + " set to " + settingText(*answer->setting, answer->status);
    }
}

}  // namespace liftdesk
