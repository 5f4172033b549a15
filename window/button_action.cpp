/*
 * Decides what a button press leads to without carrying it out. planButtonAction looks for the
 * button first among the port rows, then among the settings, and last among the single buttons. A
 * port button becomes a floor operation, or an extension operation when extension mode is on; a
 * setting's set button goes through secondsSet or optionSet, which check the list before building
 * a request. What the controls show comes in only through ActionInputs.
 */
#include "window/button_action.h"

#include "i18n/text_lookup.h"
#include "window/port_rows.h"
#include "window/setting_rows.h"
#include "window/notice_keys.h"

namespace liftdesk {

namespace {
enum class PortVerb { Get, Set, Delete };

UnitOperation portOperation(PortVerb verb, int port) {
    switch (verb) {
    case PortVerb::Get: return UnitOperation::getFloor(port);
    // The floor is left empty here; only the port is settled at this point.
    case PortVerb::Set: return UnitOperation::setFloor(port, {});
    case PortVerb::Delete: break;
    }
    return UnitOperation::deleteFloor(port);
}

UnitOperation extensionOperation(PortVerb verb, int id, int port) {
    switch (verb) {
    case PortVerb::Get: return UnitOperation::getExt(id, port);
    case PortVerb::Set: return UnitOperation::setExt(id, port, {});
    case PortVerb::Delete: break;
    }
    return UnitOperation::deleteExt(id, port);
}

// The ID box matters only in extension mode. There a get, set or delete without a valid ID is
// refused before any operation is built.
ButtonAction portButton(PortVerb verb, int port, bool extensionMode, const ActionInputs& inputs) {
    if (!extensionMode) return ButtonAction::request(portOperation(verb, port));
    const int id = rowExtensionId(inputs.text(portRow(port).idBox));
    if (id == 0) return ButtonAction::refuse(kNoExtensionIdNotice, kLongText);
    return ButtonAction::request(extensionOperation(verb, id, port));
}

// A time is read as the leading integer of its list's text and refused outside the setting's range.
ButtonAction secondsSet(const SettingSpec& spec, const SettingRow& row, const ActionInputs& inputs) {
    // Text without a leading number reads as 0, so it is refused whenever the setting's minimum is
    // above 0. Text after the digits is ignored: "5 s" gives 5.
    const int seconds = leadingDecimal(inputs.text(row.valueList));
    if (seconds < spec.minSeconds || seconds > spec.maxSeconds) return ButtonAction::refuse(row.refusalKey, kShortText);
    return ButtonAction::request(UnitOperation::setSetting(spec, secondsParam(seconds)));
}

// Entry k (from 0) of the list sends option k + 1; nothing for none or an unknown entry, unless
// the row sends without a selection.
ButtonAction optionSet(const SettingSpec& spec, const SettingRow& row, const ActionInputs& inputs) {
    const int count = static_cast<int>(spec.optionCount);
    // A list without entries (no language file) shows the technician nothing to send.
    if (inputs.entryCount(row.valueList) == 0) return ButtonAction::refuse("IDD_NO_OPTIONS", kLongText);
    int selection = inputs.selection(row.valueList);
    // For such a row, whatever is not the first entry counts as the last option, including no
    // selection. With 2 options, -1 becomes 1 and the parameter sent is firstParam + 1.
    if (row.sendsWithoutSelection && selection != 0) selection = count - 1;
    // The bound is the setting's option count, not the list's length, so a surplus entry in the
    // list sends nothing.
    if (selection < 0 || selection >= count) return ButtonAction::of(ButtonAction::Kind::None);
    return ButtonAction::request(
        UnitOperation::setSetting(spec, static_cast<std::uint8_t>(spec.firstParam + selection)));
}
}  // namespace

int rowExtensionId(std::string_view idText) {
    const int id = boxInteger(idText);
    // 0 is free to mean "no ID" because valid IDs start at 1. Negative numbers and those above
    // kExtensionIdCount end up there too.
    return id < 1 || id > kExtensionIdCount ? 0 : id;
}

ButtonAction planButtonAction(ControlId button, bool extensionMode, const ActionInputs& inputs) {
    for (int port = 1; port <= kPortCount; ++port) {
        const PortRowIds& row = portRow(port);
        if (button == row.query) return portButton(PortVerb::Get, port, extensionMode, inputs);
        if (button == row.set) return portButton(PortVerb::Set, port, extensionMode, inputs);
        if (button == row.del) return portButton(PortVerb::Delete, port, extensionMode, inputs);
    }
    for (const SettingSpec& spec : kSettings) {
        const SettingRow& row = settingRow(spec);
        if (button == row.queryButton) return ButtonAction::request(UnitOperation::getSetting(spec));
        if (button == row.setButton)
            return spec.isSeconds() ? secondsSet(spec, row, inputs) : optionSet(spec, row, inputs);
    }
    // Yields only the question; no request is built here.
    if (button == ControlId::DeleteAllButton) return ButtonAction::of(ButtonAction::Kind::AskDeleteAll);
    if (button == ControlId::ClearPortBoxesButton) return ButtonAction::of(ButtonAction::Kind::ClearPortBoxes);
    return ButtonAction::of(ButtonAction::Kind::None);
}

}  // namespace liftdesk
