#include "sim/frame_description.h"

#include "protocol/floor_codec.h"

namespace liftdesk {

namespace {

const char* commandName(std::uint8_t code) {
    static const char* const names[] = {"floor set",     "floor query",     "floor delete",      "card permission",
                                        "unlock time 1", "unlock time 2",   "system type",       "docking mode",
                                        "elevator call", "port function",   "extension set",     "extension query",
                                        "extension delete"};
    return code >= CMD_FLOOR_SET && code <= CMD_EXT_DELETE ? names[code - 1] : "unknown command";
}

// The value that asks for a setting rather than sets it; -1 for the floor commands.
int queryValue(std::uint8_t code) {
    switch (code) {
    case CMD_CARD_PERMISSION:
    case CMD_SYSTEM_TYPE:
    case CMD_ELEVATOR_CALL:
        return 3;
    case CMD_UNLOCK_TIME_1:
    case CMD_UNLOCK_TIME_2:
        return 255;
    case CMD_DOCKING_MODE:
        return 4;
    case CMD_PORT_FUNCTION:
        return 5;
    default:
        return -1;
    }
}

bool isPortCommand(std::uint8_t code) { return code >= CMD_FLOOR_SET && code <= CMD_FLOOR_DELETE; }
bool isExtensionCommand(std::uint8_t code) { return code >= CMD_EXT_SET && code <= CMD_EXT_DELETE; }

std::string addressText(std::uint8_t code, std::uint8_t b2) {
    if (isPortCommand(code)) {
        const int port = b2 >= 0x10 && b2 <= 0x16 ? b2 - 6 : b2;
        return ", port " + std::to_string(port);
    }
    return ", ID " + std::to_string((b2 >> 4) + 1) + " port " + std::to_string((b2 & 0x0F) + 1);
}

std::string settingText(std::uint8_t code, std::uint8_t value) {
    std::string text = std::to_string(value);
    if (code == CMD_UNLOCK_TIME_1 || code == CMD_UNLOCK_TIME_2) text += " (" + std::to_string((value - 1) * 5) + " s)";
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
    } else if (queryValue(b[1]) >= 0) {
        text += b[2] == queryValue(b[1]) ? ", query" : ", set " + settingText(b[1], b[2]);
    }
    return text;
}

std::string describeResponse(const ResponseFrame& response) {
    const FrameBytes& b = response.bytes;
    if (b[1] == CMD_EXT_DELETE && b[3] == kDeleteAllFlags) return frameToHex(b) + "  delete all, done";
    std::string text = frameToHex(b) + "  " + commandName(b[1]);
    if (isPortCommand(b[1]) || isExtensionCommand(b[1])) {
        text += addressText(b[1], b[2]);
        if (b[1] == CMD_FLOOR_QUERY || b[1] == CMD_EXT_QUERY)
            text += floorText(b);
        else
            text += b[1] == CMD_FLOOR_SET || b[1] == CMD_EXT_SET ? " stored" : " deleted";
    } else if (queryValue(b[1]) >= 0) {
        text += b[2] == queryValue(b[1]) ? " is " + settingText(b[1], b[6]) : " set to " + settingText(b[1], b[2]);
    }
    return text;
}

}  // namespace liftdesk
