#pragma once
// The one decoder of answer frames: what an answer of the unit says, as a value. The window's
// dispatcher, liftctl's pairing and decoding, and the simulated unit's frame log all read it.

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/frames.h"
#include "protocol/unit_settings.h"

namespace liftdesk {

// How byte 2 names a port: by the command (its CommandAddress in kCommands; liftctl and the
// simulated unit), or as the window reads it in its current mode.
enum class PortReading { ByCommand, WindowNormalMode, WindowExtensionMode };

struct UnitAnswer {
    enum class Kind {
        FloorStored,          // CommandAction::SetFloor (codes 1, 11): a floor was set
        Floor,                // QueryFloor (codes 2, 12): `floor` of the port ("" for none)
        FloorDeleted,         // DeleteFloor (codes 3, 13)
        DeletedAll,           // DeleteFloor with flags 0x0F
        SettingValue,         // a setting's query answer: `value` (byte 6)
        SettingAcknowledged,  // a setting was set; `status` is the parameter acknowledged (any for a time)
        SettingOther,         // a setting's answer whose status is neither of the above
    };
    Kind kind = Kind::FloorStored;
    std::uint8_t code = 0;
    bool extension = false;                // a command of a composite address
    int port = 0;                          // by the reading; 0 when byte 2 names no port by command
    int extensionId = 0;                   // composite address readings only
    std::string floor;                     // Floor; FloorStored: the floor echoed
    const SettingSpec* setting = nullptr;  // the Setting kinds
    std::uint8_t status = 0;               // byte 2 as received
    std::uint8_t flags = 0;                // byte 3 as received
    std::uint8_t value = 0;                // byte 6
};

// nullopt when the lead byte is not 0x63, the checksum does not match or the code is no command of
// the unit (kCommands).
std::optional<UnitAnswer> decodeAnswer(const FrameBytes& frame, PortReading reading);

}  // namespace liftdesk
