#pragma once
// The window's half of each unit setting, beside the unit's table (protocol/unit_settings.h) and
// in its order: the group, boxes, list and buttons that show it, the language key family of its
// options and the notices of its acknowledgements.

#include <array>
#include <cstdint>
#include <string>

#include "protocol/unit_settings.h"
#include "window/control_id.h"

namespace liftdesk {

struct SettingRow {
    std::uint8_t code;        // the setting, as kSettings names it
    ControlId group;          // group box
    ControlId resultBox;      // shows a queried value
    ControlId queryButton;
    ControlId valueList;      // option list, or the list of seconds
    ControlId setButton;
    const char* keyFamily;    // options: "IDD1016_ITEM%d", k counted from 1; nullptr for a time
    int firstAckNotice;       // IDD_MESSAGEn acknowledging option 1 (option k: n + k - 1); a time's one notice
    const char* refusalKey;   // a time: the notice when the seconds are out of range
    // Options: whether the set button sends without a valid selection (the first entry sends
    // option 1, anything else the last option) instead of sending nothing.
    bool sendsWithoutSelection;
};

extern const std::array<SettingRow, kSettingCount> kSettingRows;

// The row of a setting; every setting has exactly one.
const SettingRow& settingRow(const SettingSpec& spec);

// The box that shows a queried value of the setting with this code.
ControlId resultBoxOf(std::uint8_t code);

// "IDD1016_ITEM3" for member 3 of the family "IDD1016_ITEM%d" ("" without a family).
std::string familyKey(const char* family, int k);

// "IDD1016_ITEM3" for option 3 of a row's list.
std::string optionItemKey(const SettingRow& row, int option);

}  // namespace liftdesk
