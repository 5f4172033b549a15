/*
 * Sorts what the window shows into values to write, settings left out and values refused, without
 * sending anything. Settings come first in table order, then the ports from 1 up, so the writes
 * are listed in that order. Each candidate is first filtered by where its value came from, then
 * planned as its own Set button would plan it.
 */
#include "window/set_all_plan.h"

#include "i18n/text_lookup.h"
#include "window/box_reading.h"
#include "window/port_rows.h"
#include "window/notice_keys.h"

namespace liftdesk {

// Works by pointer distance, so `row` must be an element of kSettingRows itself, not a copy; the
// third row gives 2.
std::size_t settingIndex(const SettingRow& row) { return static_cast<std::size_t>(&row - kSettingRows.data()); }

SetAllPlan planSetAll(const ValueOrigins& origins, bool extensionMode, const ActionInputs& inputs) {
    FloorOrigins shown;
    // Marking every floor as read lets each non-empty box through the origin test under
    // EverythingShown.
    shown.fill(ValueOrigin::ReadFromUnit);
    return planSetAll(origins, shown, extensionMode, inputs, SetAllScope::EverythingShown);
}

SetAllPlan planSetAll(const ValueOrigins& origins, const FloorOrigins& floors, bool extensionMode,
                      const ActionInputs& inputs, SetAllScope scope) {
    SetAllPlan plan;
    const bool changedOnly = scope == SetAllScope::Changed;
    for (const SettingRow& row : kSettingRows) {
        // A start-up entry is no value of this unit: writing it would reset what the unit holds.
        // By default a value read and left as it was is not written either.
        const ValueOrigin origin = origins[settingIndex(row)];
        // Leaves out both StartUp and ReadEarlier, since neither is a value of the unit now
        // connected.
        const bool shown = origin == ValueOrigin::ReadFromUnit || origin == ValueOrigin::Chosen;
        if (!shown || (changedOnly && origin != ValueOrigin::Chosen)) {
            plan.leftOut.push_back(&row);
            continue;
        }
        const ButtonAction action = planButtonAction(row.setButton, extensionMode, inputs);
        if (action.kind == ButtonAction::Kind::Refuse)
            plan.refused.push_back({&row, 0, action.noticeKey, action.noticeCapacity});
        else if (action.kind == ButtonAction::Kind::Request)
            plan.writes.push_back({action.operation, &row, 0, 0, inputs.text(row.valueList)});
        else
            plan.leftOut.push_back(&row);  // no entry selected: nothing its Set button would send
    }
    for (int port = 1; port <= kPortCount; ++port) {
        const PortRowIds& row = portRow(port);
        const std::string floor = inputs.text(row.floorBox);
        // An empty box is passed over even when its origin is Chosen, so clearing a box neither
        // writes nor deletes a floor, and the plan keeps no record of it.
        if (floor.empty()) continue;
        const ValueOrigin origin = floors[static_cast<std::size_t>(port - 1)];
        // Chosen passes in either scope, ReadFromUnit only under EverythingShown, and the other
        // origins never.
        if (origin != ValueOrigin::Chosen && (changedOnly || origin != ValueOrigin::ReadFromUnit)) continue;
        const ButtonAction action = planButtonAction(row.set, extensionMode, inputs);
        if (action.kind == ButtonAction::Kind::Refuse) {
            plan.refused.push_back({nullptr, port, action.noticeKey, action.noticeCapacity});
            continue;
        }
        // The check of the port's own Set button.
        if (!floorOfBox(floor)) {
            plan.refused.push_back({nullptr, port, extensionMode ? kExtensionFloorNotDigitsNotice : kFloorNotDigitsNotice, kLongText});
            continue;
        }
        // The ID comes from the port's row only in extension mode; otherwise it stays 0 and a
        // plain floor write is built.
        const int id = extensionMode ? rowExtensionId(inputs.text(row.idBox)) : 0;
        UnitOperation op = extensionMode ? UnitOperation::setExt(id, port, floor) : UnitOperation::setFloor(port, floor);
        plan.writes.push_back({std::move(op), nullptr, port, id, floor});
    }
    return plan;
}

}  // namespace liftdesk
