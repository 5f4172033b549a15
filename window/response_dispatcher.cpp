#include "window/response_dispatcher.h"

#include <cstdio>

#include "protocol/floor_codec.h"
#include "window/port_rows.h"
#include "window/trace.h"

namespace liftdesk {

namespace {
std::string itemKey(int listId, int item) {
    char key[32];
    std::snprintf(key, sizeof key, "IDD%d_ITEM%d", listId, item);
    return key;
}

std::string messageKey(int number) {
    char key[32];
    std::snprintf(key, sizeof key, "IDD_MESSAGE%d", number);
    return key;
}
}  // namespace

std::string ResponseDispatcher::text(const std::string& key) const {
    return lookup_ ? lookup_(key, kShortText) : std::string();
}

int ResponseDispatcher::portOf(std::uint8_t adjustedByte2) const {
    if (mode_.load()) return (adjustedByte2 & 0x0F) + 1;
    return static_cast<std::int8_t>(adjustedByte2);
}

void ResponseDispatcher::floorBoxEffect(int port, std::string floorText, WindowEffects& out) const {
    if (const int box = floorBoxOfPort(port)) out.push_back(WindowEffect::setText(box, std::move(floorText)));
}

bool ResponseDispatcher::dispatch(const FrameBytes& received, WindowEffects& out) {
    if (!hasMatchingChecksum(received)) return false;

    FrameBytes frame = received;
    const std::uint8_t unadjusted = frame[2];
    // Ports 10 to 16 come back packed as 0x10 to 0x16; in normal mode every frame is unpacked,
    // whatever its command.
    if (!mode_.load() && frame[2] >= 0x10) frame[2] = static_cast<std::uint8_t>(frame[2] - 6);
    if (frame[0] != kResponseLead) return false;

    const std::uint8_t code = frame[1];
    const std::uint8_t status = frame[2];
    const std::uint8_t value = frame[6];

    // Writes the option list's entry `value + base` (1-based) into `box`, or empties the box when
    // the value is outside the list.
    auto resultFromList = [&](int box, int listId, int entries, int base) {
        const int item = value + base;
        out.push_back(WindowEffect::setText(box, item >= 1 && item <= entries ? text(itemKey(listId, item)) : ""));
    };
    auto notice = [&](int number) { out.push_back(WindowEffect::notice(text(messageKey(number)))); };

    switch (code) {
    case CMD_FLOOR_SET:
    case CMD_EXT_SET:
        notice(7);
        break;
    case CMD_FLOOR_QUERY:
    case CMD_EXT_QUERY:
        floorBoxEffect(portOf(status), floorTextOf(frame), out);
        break;
    case CMD_FLOOR_DELETE:
    case CMD_EXT_DELETE:
        trace("aBufRecAtCmd[3] = %x\n", static_cast<unsigned>(static_cast<int>(static_cast<std::int8_t>(frame[3]))));
        if (frame[3] == kDeleteAllFlags)
            notice(29);
        else
            floorBoxEffect(portOf(status), "ffffff", out);
        break;
    case CMD_CARD_PERMISSION:
        if (status == 1 || status == 2)
            notice(7 + status);
        else if (status == 3)
            resultFromList(kCardPermissionResultBox, 1008, 2, 0);
        break;
    case CMD_UNLOCK_TIME_1:
    case CMD_UNLOCK_TIME_2: {
        const bool first = code == CMD_UNLOCK_TIME_1;
        if (unadjusted == 0xFF)
            out.push_back(WindowEffect::setText(first ? kUnlockTime1ResultBox : kUnlockTime2ResultBox,
                                                std::to_string((static_cast<int>(value) - 1) * 5)));
        else
            notice(first ? 10 : 11);
        break;
    }
    case CMD_SYSTEM_TYPE:
        if (status == 1 || status == 2) {
            notice(11 + status);
        } else if (status == 3) {
            trace("in\n");
            resultFromList(kSystemTypeResultBox, 1014, 2, 0);
        }
        break;
    case CMD_DOCKING_MODE:
        if (status <= 3)
            notice(14 + status);
        else if (status == 4)
            resultFromList(kDockingModeResultBox, 1016, 4, 1);
        break;
    case CMD_ELEVATOR_CALL:
        if (status <= 2)
            notice(19 + status);
        else if (status == 3)
            resultFromList(kElevatorCallResultBox, 1019, 3, 1);
        break;
    case CMD_PORT_FUNCTION:
        if (status >= 1 && status <= 3) {
            notice(21 + status);
            // Leaving extension mode: the port rows go back to plain floors.
            if (mode_.load()) out.push_back(WindowEffect::idColumn(false));
            mode_.store(false);
            out.push_back(WindowEffect::refreshHeaders(false));
            out.push_back(WindowEffect::clearPortBoxes());
        } else if (status == 4) {
            notice(25);
            if (!mode_.load()) out.push_back(WindowEffect::idColumn(true));
            mode_.store(true);
            out.push_back(WindowEffect::refreshHeaders(true));
            out.push_back(WindowEffect::clearPortBoxes());
        } else if (status == 5) {
            if (value == 4) {
                // A query that finds the unit already in extension mode keeps what the boxes show.
                if (!mode_.load()) {
                    out.push_back(WindowEffect::idColumn(true));
                    out.push_back(WindowEffect::clearPortBoxes());
                }
                mode_.store(true);
                out.push_back(WindowEffect::refreshHeaders(true));
            }
            resultFromList(kPortFunctionResultBox, 1020, 4, 0);
        }
        break;
    default:
        return false;
    }
    return true;
}

}  // namespace liftdesk
