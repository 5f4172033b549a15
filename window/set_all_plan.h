#pragma once
// What Set all writes: each setting whose list holds a value read from the unit or chosen by the
// technician (a list still at its start-up entry is left out), and each floor box that holds a
// floor, with each button's own checks. Pure: the window supplies what its controls show and
// where each list's value came from.

#include <array>
#include <string>
#include <vector>

#include "protocol/unit_operation.h"
#include "window/button_action.h"
#include "window/setting_rows.h"

namespace liftdesk {

// Where the value a setting's list shows came from.
enum class ValueOrigin { StartUp, ReadFromUnit, Chosen };

using ValueOrigins = std::array<ValueOrigin, kSettingCount>;  // in the order of kSettingRows

struct SetAllPlan {
    struct Write {
        UnitOperation operation;
        const SettingRow* setting = nullptr;  // the setting written, or nullptr for a port's floor
        int port = 0;                         // the port whose floor is written
        std::string value;                    // as the list or box shows it
    };
    struct Refusal {
        const SettingRow* setting = nullptr;  // or nullptr for a port
        int port = 0;
        std::string noticeKey;
        int noticeCapacity = 0;
    };
    std::vector<Write> writes;
    std::vector<const SettingRow*> leftOut;  // lists at their start-up entry
    std::vector<Refusal> refused;            // refused by their own checks
};

SetAllPlan planSetAll(const ValueOrigins& origins, bool extensionMode, const ActionInputs& inputs);

// The index of a setting's row in kSettingRows.
std::size_t settingIndex(const SettingRow& row);

}  // namespace liftdesk
