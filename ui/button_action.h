#pragma once
// What each button of the port rows and the settings groups asks of the unit, after checking what
// the user entered: one request, a refusal notice, the delete-all question, or nothing. Pure: the
// window supplies what its controls show and carries the action out.

#include <cstdint>
#include <string>
#include <string_view>

namespace liftdesk {

class ActionInputs {
public:
    virtual ~ActionInputs() = default;
    virtual int selection(int listId) const = 0;           // index of the selected entry, -1 for none
    virtual std::string text(int controlId) const = 0;     // what the control shows (UTF-8)
};

struct ButtonAction {
    enum class Kind { None, Request, Refuse, AskDeleteAll, ClearPortBoxes };
    Kind kind = Kind::None;
    std::uint8_t code = 0;
    std::uint8_t param = 0;
    std::string noticeKey;  // Refuse
    int noticeCapacity = 0;

    static ButtonAction request(std::uint8_t code, std::uint8_t param) { return {Kind::Request, code, param, {}, 0}; }
    static ButtonAction refuse(const char* key, int capacity) { return {Kind::Refuse, 0, 0, key, capacity}; }
    static ButtonAction of(Kind kind) { return {kind, 0, 0, {}, 0}; }
};

// The action of a button; Kind::None for ids that are not port or settings buttons, for the two
// inert buttons and for settings sent with no (or an unknown) entry selected.
ButtonAction planButtonAction(int buttonId, bool extensionMode, const ActionInputs& inputs);

// The leading decimal integer of a text as the integer parse of a C library reads it: blanks, a
// sign, digits; 0 when there are none. Clamped to the int range instead of overflowing.
int leadingDecimal(std::string_view text);

}  // namespace liftdesk
