#pragma once
// What each button of the port rows and the settings groups asks of the unit, after checking what
// the user entered: one unit operation, a refusal notice, the delete-all question, or nothing.
// Pure: the window supplies what its controls show and carries the action out.

#include <string>
#include <string_view>

#include "protocol/unit_operation.h"
#include "window/box_reading.h"
#include "window/control_id.h"

namespace liftdesk {

class ActionInputs {
public:
    virtual ~ActionInputs() = default;
    virtual int selection(ControlId list) const = 0;         // index of the selected entry, -1 for none
    virtual std::string text(ControlId control) const = 0;   // what the control shows (UTF-8)
    virtual int entryCount(ControlId list) const = 0;        // how many entries a list holds
};

struct ButtonAction {
    enum class Kind { None, Request, Refuse, AskDeleteAll, ClearPortBoxes };
    Kind kind = Kind::None;
    UnitOperation operation;  // Request; a set-floor operation's floor comes from its box when sent
    std::string noticeKey;    // Refuse
    int noticeCapacity = 0;

    static ButtonAction request(UnitOperation op) { return {Kind::Request, std::move(op), {}, 0}; }
    static ButtonAction refuse(const char* key, int capacity) { return {Kind::Refuse, {}, key, capacity}; }
    static ButtonAction of(Kind kind) { return {kind, {}, {}, 0}; }
};

// The action of a button; Kind::None for controls that are not port or settings buttons, for the
// two inert buttons and for settings sent with no (or an unknown) entry selected. An option list
// without entries refuses with "IDD_NO_OPTIONS".
ButtonAction planButtonAction(ControlId button, bool extensionMode, const ActionInputs& inputs);

// The extension ID a port row's ID box names, read as its buttons read it (boxInteger): 1..16, or
// 0 when the box names none.
int rowExtensionId(std::string_view idText);

}  // namespace liftdesk
