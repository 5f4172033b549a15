#pragma once
// The unit's command codes: the one table of what each code asks and answers. The request encoder
// and the answer decoder, liftctl's frame meanings, the simulated unit and its log read it; a code
// the table does not list is no command of the unit, whatever its number.

#include <array>
#include <cstdint>

#include "protocol/frames.h"
#include "protocol/unit_settings.h"

namespace liftdesk {

// What byte 2 of a request (and of its answer) holds.
enum class CommandAddress {
    PortByte,          // a port, 10 to 16 packed as 0x10 to 0x16 (port_byte.h)
    CompositeAddress,  // an extension ID and a port, (ID - 1) * 16 + (port - 1)
    SettingParam,      // the setting's parameter: an option, a time, or its query value
};

// What the request asks, and so the shape of its answer.
enum class CommandAction {
    SetFloor,     // bytes 3 to 6 carry a packed floor; the answer echoes the request
    QueryFloor,   // the answer carries the floor in bytes 3 to 6 (digit count 0: none)
    DeleteFloor,  // the answer acknowledges; flags 0x0F at composite address 0 deletes every floor
    Setting,      // the query value asks (the answer's byte 6 is the value), any other sets (echoed)
};

struct CommandSpec {
    std::uint8_t code;
    const char* name;  // in words, as the simulated unit logs it: "floor set"
    CommandAddress address;
    CommandAction action;

    bool isExtension() const { return address == CommandAddress::CompositeAddress; }
    // The setting a Setting command reads and writes: the row of kSettings with this code.
    const SettingSpec* setting() const { return settingForCode(code); }
};

constexpr std::size_t kCommandCount = 13;

// By code, lowest first.
extern const std::array<CommandSpec, kCommandCount> kCommands;

// nullptr for a code that is no command of the unit.
const CommandSpec* findCommand(std::uint8_t code);

}  // namespace liftdesk
