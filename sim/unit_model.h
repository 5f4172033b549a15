#pragma once
// The simulated interface unit: its settings and floor tables, and the answer it gives to each
// request. No I/O and no clock; one thread at a time.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "protocol/frames.h"
#include "protocol/port_byte.h"

namespace liftdesk {

class IniDocument;

class UnitModel {
public:
    // The answer to one request, the state updated first; nullopt for a request the unit ignores
    // (bad checksum or lead, unknown code, parameter out of range, malformed floor).
    std::optional<ResponseFrame> handle(const RequestFrame& request);

    // Floor of port 1..16 in normal mode, of (ID 1..16, port 1..16) in extension mode; "" when unset
    // or out of range.
    std::string floor(int port) const;
    std::string extensionFloor(int extensionId, int port) const;

    // Settings as their values travel in the frames.
    std::uint8_t cardPermission() const { return cardPermission_; }  // 1 manual key, 2 automatic
    int unlockTime1Seconds() const { return unlockSeconds(unlockTime1_); }
    int unlockTime2Seconds() const { return unlockSeconds(unlockTime2_); }
    std::uint8_t systemType() const { return systemType_; }        // 1 analog, 2 digital
    std::uint8_t dockingMode() const { return dockingMode_; }      // 0 disabled .. 3 digital dry contact
    std::uint8_t elevatorCall() const { return elevatorCall_; }    // 0 none, 1 down, 2 up and down
    std::uint8_t portFunction() const { return portFunction_; }    // 1..4, 4 = extension number setting

    // Grows by one on every request that changed the state; tells a caller when to save.
    std::uint64_t revision() const { return revision_; }

    // Reads the keys that saveState writes; a missing key keeps its current value, an invalid one
    // too. Returns false when any value present was invalid.
    bool loadState(const IniDocument& doc);
    // Writes every setting and every floor (empty when unset), so nothing stale survives a save.
    void saveState(IniDocument& doc) const;

private:
    static int unlockSeconds(std::uint8_t wire) { return (wire - 1) * 5; }
    std::optional<ResponseFrame> setting(const RequestFrame& request, std::uint8_t& value, int first, int last,
                                         int query);
    std::optional<ResponseFrame> floorCommand(const RequestFrame& request, std::string& slot);
    void store(std::string& slot, std::string value);
    void store(std::uint8_t& slot, std::uint8_t value);
    void deleteAll();

    std::array<std::string, kPortCount> floors_;
    std::array<std::string, kPortCount * kExtensionIdCount> extensionFloors_;  // by composite address
    std::uint8_t cardPermission_ = 1;
    std::uint8_t unlockTime1_ = 13;  // 60 s, as the window proposes
    std::uint8_t unlockTime2_ = 13;
    std::uint8_t systemType_ = 1;
    std::uint8_t dockingMode_ = 0;
    std::uint8_t elevatorCall_ = 0;
    std::uint8_t portFunction_ = 1;
    std::uint64_t revision_ = 0;
};

}  // namespace liftdesk
