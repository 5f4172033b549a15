#pragma once
// What Set all writes. By default only what the technician changed: each setting whose list was
// chosen and each floor box typed into since it was last read (or since Open). On request
// ("everything shown"), each setting whose list holds a value read on this link or chosen (a list
// still at its start-up entry is left out) and each floor box that holds a floor. Each value goes
// through its own button's checks. Pure: the window supplies what its controls show and where each
// value came from.

#include <array>
#include <string>
#include <vector>

#include "protocol/port_byte.h"
#include "protocol/unit_operation.h"
#include "window/button_action.h"
#include "window/setting_rows.h"

namespace liftdesk {

// Where the value a setting's list shows came from.
// ReadEarlier: read on a link that has ended; shown, but no value of the unit now at the other end.
enum class ValueOrigin { StartUp, ReadFromUnit, Chosen, ReadEarlier };

using ValueOrigins = std::array<ValueOrigin, kSettingCount>;  // in the order of kSettingRows
// Where each port row's floor box got its text: StartUp (empty, or left from no read of this link),
// ReadFromUnit (an answer of this link, or a write the unit took), Chosen (typed by the technician).
using FloorOrigins = std::array<ValueOrigin, kPortCount>;  // port 1 first

enum class SetAllScope {
    Changed,          // what the technician changed (the default)
    EverythingShown,  // every value read on this link or chosen, and every floor box that holds one
};

struct SetAllPlan {
    struct Write {
        UnitOperation operation;
        const SettingRow* setting = nullptr;  // the setting written, or nullptr for a port's floor
        int port = 0;                         // the port whose floor is written
        int extensionId = 0;                  // extension mode: the ID of the port's row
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

SetAllPlan planSetAll(const ValueOrigins& origins, const FloorOrigins& floors, bool extensionMode,
                      const ActionInputs& inputs, SetAllScope scope);
// Everything shown, every floor box counted as shown.
SetAllPlan planSetAll(const ValueOrigins& origins, bool extensionMode, const ActionInputs& inputs);

// The index of a setting's row in kSettingRows.
std::size_t settingIndex(const SettingRow& row);

}  // namespace liftdesk
