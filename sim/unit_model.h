#pragma once
// The simulated interface unit: its settings and floor tables, and the answer it gives to each
// request. No I/O and no clock; one thread at a time.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "protocol/frames.h"
#include "protocol/port_byte.h"
#include "protocol/unit_settings.h"

namespace liftdesk {

class IniDocument;
struct CommandSpec;

class UnitModel {
public:
    // The answer to one request, the state updated first; nullopt for a request the unit ignores
    // (bad checksum or lead, unknown code, parameter out of range, malformed floor).
    std::optional<ResponseFrame> handle(const RequestFrame& request);

    // Floor of port 1..16 in normal mode, of (ID 1..16, port 1..16) in extension mode; "" when unset
    // or out of range.
    std::string floor(int port) const;
    std::string extensionFloor(int extensionId, int port) const;

    // A setting as its value travels in the frames (a time in the unit's encoding).
    std::uint8_t settingParam(const SettingSpec& spec) const { return settings_[settingIndex(spec)]; }

    // Settings as their values travel in the frames.
    std::uint8_t cardPermission() const { return param(CMD_CARD_PERMISSION); }  // 1 manual key, 2 automatic
    int unlockTime1Seconds() const { return secondsOfParam(param(CMD_UNLOCK_TIME_1)); }
    int unlockTime2Seconds() const { return secondsOfParam(param(CMD_UNLOCK_TIME_2)); }
    std::uint8_t systemType() const { return param(CMD_SYSTEM_TYPE); }      // 1 analog, 2 digital
    std::uint8_t dockingMode() const { return param(CMD_DOCKING_MODE); }    // 0 disabled .. 3 digital dry contact
    std::uint8_t elevatorCall() const { return param(CMD_ELEVATOR_CALL); }  // 0 none, 1 down, 2 up and down
    std::uint8_t portFunction() const { return param(CMD_PORT_FUNCTION); }  // 1..4, 4 = extension number setting

    // Grows by one on every request that changed the state; tells a caller when to save.
    std::uint64_t revision() const { return revision_; }

    // Reads the keys that saveState writes; a missing key keeps its current value, an invalid one
    // too. Returns false when any value present was invalid.
    bool loadState(const IniDocument& doc);
    // Writes every setting and every floor (empty when unset), so nothing stale survives a save.
    void saveState(IniDocument& doc) const;

private:
    std::uint8_t param(std::uint8_t code) const { return settingParam(*settingForCode(code)); }
    std::optional<ResponseFrame> setting(const RequestFrame& request, const SettingSpec& spec);
    // The floor a port or extension command addresses; nullptr for a port byte that names no port.
    std::string* floorSlot(const CommandSpec& command, std::uint8_t address);
    void store(std::string& slot, std::string value);
    void store(std::uint8_t& slot, std::uint8_t value);
    void deleteAll();

    std::array<std::string, kPortCount> floors_;
    std::array<std::string, kPortCount * kExtensionIdCount> extensionFloors_;  // by composite address
    // By position in kSettings: option 1 of each, and 60 s for a time, as the window proposes.
    std::array<std::uint8_t, kSettingCount> settings_ = initialSettings();
    static std::array<std::uint8_t, kSettingCount> initialSettings();
    std::uint64_t revision_ = 0;
};

}  // namespace liftdesk
