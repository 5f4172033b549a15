#pragma once
// One request of the unit as a value ("set floor 3 123"): what the window's buttons, liftctl's
// commands and profiles ask, what a request frame encodes and what an answer answers.

#include <cstdint>
#include <string>

#include "protocol/unit_settings.h"

namespace liftdesk {

struct UnitOperation {
    enum class Kind { GetFloor, SetFloor, DeleteFloor, GetExt, SetExt, DeleteExt, GetSetting, SetSetting, DeleteAll };

    Kind kind = Kind::GetFloor;
    int port = 0;                          // 1..16; 0 when an answer does not say
    int extensionId = 0;                   // 1..16 for the ext kinds; 0 when an answer does not say
    std::string floor;                     // SetFloor, SetExt
    const SettingSpec* setting = nullptr;  // GetSetting, SetSetting
    std::uint8_t param = 0;                // SetSetting: the parameter sent
    bool hasParam = false;                 // SetSetting: false when an answer does not say

    static UnitOperation getFloor(int port);
    static UnitOperation setFloor(int port, std::string floor);
    static UnitOperation deleteFloor(int port);
    static UnitOperation getExt(int id, int port);
    static UnitOperation setExt(int id, int port, std::string floor);
    static UnitOperation deleteExt(int id, int port);
    static UnitOperation getSetting(const SettingSpec& spec);
    static UnitOperation setSetting(const SettingSpec& spec, std::uint8_t param);
    static UnitOperation deleteAll();

    bool isQuery() const { return kind == Kind::GetFloor || kind == Kind::GetExt || kind == Kind::GetSetting; }
    bool isFloorKind() const { return kind == Kind::GetFloor || kind == Kind::SetFloor || kind == Kind::DeleteFloor; }
    bool isExtKind() const { return kind == Kind::GetExt || kind == Kind::SetExt || kind == Kind::DeleteExt; }
};

// The command words that make this request: "get floor 12", "set ext 2 5 7", "set docking
// analog-protocol", "delete-all". Parts an answer leaves open are left out.
std::string operationLabel(const UnitOperation& op);

// Whether `answer` (decoded from a response) answers `request`: same kind, and the same port, ID,
// setting, floor or parameter (an unlock time in the unit's encoding) wherever the answer carries one.
bool answersRequest(const UnitOperation& request, const UnitOperation& answer);

}  // namespace liftdesk
