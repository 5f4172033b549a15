/*
 * Ties each unit setting to the controls that show it and to the language keys of its options and
 * notices. Lookups find a row by its command code, and option texts get their key by putting the
 * option number into the row's key family.
 */
#include "window/setting_rows.h"

#include <string_view>

#include "protocol/frames.h"

namespace liftdesk {

namespace {
using C = ControlId;
}

// A row's position matters: arrays such as ValueOrigins are indexed by it. Option rows have a key
// family and no refusal key, while the two time rows have the reverse. Notices count up from the
// first one, so option 2 of the docking mode is acknowledged by notice 15.
const std::array<SettingRow, kSettingCount> kSettingRows{{
    {CMD_DOCKING_MODE, C::DockingModeGroup, C::DockingModeResultBox, C::DockingModeQueryButton,
     C::DockingModeList, C::DockingModeSetButton, "IDD1016_ITEM%d", 14, nullptr, false},
    {CMD_SYSTEM_TYPE, C::SystemTypeGroup, C::SystemTypeResultBox, C::SystemTypeQueryButton,
     C::SystemTypeList, C::SystemTypeSetButton, "IDD1014_ITEM%d", 12, nullptr, false},
    {CMD_CARD_PERMISSION, C::CardPermissionGroup, C::CardPermissionResultBox, C::CardPermissionQueryButton,
     C::CardPermissionList, C::CardPermissionSetButton, "IDD1008_ITEM%d", 8, nullptr, true},
    // Unlock time 1 shares the card permission's group.
    {CMD_UNLOCK_TIME_1, C::CardPermissionGroup, C::UnlockTime1ResultBox, C::UnlockTime1QueryButton,
     C::UnlockTime1List, C::UnlockTime1SetButton, nullptr, 10, "IDD_MESSAGE3", false},
    {CMD_UNLOCK_TIME_2, C::UnlockTime2Group, C::UnlockTime2ResultBox, C::UnlockTime2QueryButton,
     C::UnlockTime2List, C::UnlockTime2SetButton, nullptr, 11, "IDD_MESSAGE4", false},
    {CMD_ELEVATOR_CALL, C::ElevatorCallGroup, C::ElevatorCallResultBox, C::ElevatorCallQueryButton,
     C::ElevatorCallList, C::ElevatorCallSetButton, "IDD1019_ITEM%d", 19, nullptr, false},
    {CMD_PORT_FUNCTION, C::PortFunctionGroup, C::PortFunctionResultBox, C::PortFunctionQueryButton,
     C::PortFunctionList, C::PortFunctionSetButton, "IDD1020_ITEM%d", 22, nullptr, false},
}};

// Returns a reference into the table rather than a copy, which settingIndex needs for its pointer
// arithmetic.
const SettingRow& settingRow(const SettingSpec& spec) {
    for (const SettingRow& row : kSettingRows)
        if (row.code == spec.code) return row;
    return kSettingRows[0];  // unreachable while the agreement test holds
}

// The code must belong to a known setting, as the lookup's result is dereferenced unchecked.
ControlId resultBoxOf(std::uint8_t code) { return settingRow(*settingForCode(code)).resultBox; }

std::string familyKey(const char* family, int k) {
    if (!family) return {};
    // Built in one piece: every answer showing an option builds its key.
    const std::string_view text(family);
    // For "IDD1016_ITEM%d" and 3 the mark is at 12, so the first 12 characters, "3" and an empty
    // tail give "IDD1016_ITEM3".
    const auto mark = text.find("%d");
    if (mark == std::string_view::npos) return std::string(text);
    std::string key;
    key.reserve(text.size() + 8);
    key.append(text.substr(0, mark)).append(std::to_string(k)).append(text.substr(mark + 2));
    return key;
}

// Options count from 1, and the number is not checked against the list; a time row has no family
// and gives an empty key.
std::string optionItemKey(const SettingRow& row, int option) { return familyKey(row.keyFamily, option); }

}  // namespace liftdesk
