/*
 * Turns a button id and what the controls show into one ButtonAction, without sending or
 * displaying anything itself. planButtonAction() tries the port rows, then the query table, then
 * the unlock-time table, then the switch; the first match wins, so an id reused in a later group
 * would never be reached there. Inputs are read through ActionInputs only in the branch that needs
 * them, and checked before they are narrowed to the one-byte parameter.
 */
#include "ui/button_action.h"

#include <climits>

#include "protocol/frames.h"
#include "window/port_rows.h"
#include "i18n/text_lookup.h"

namespace liftdesk {

namespace {
// The ID box is read with a nine-character buffer.
constexpr std::size_t kIdBoxReadLimit = 9;
constexpr int kMaxSeconds = 1200;

struct UnlockTime {
    int setButton, queryButton, secondsList, minimum;
    const char* noticeKey;
    std::uint8_t code;
};
constexpr UnlockTime kUnlockTimes[] = {
    {1076, 1077, 1015, 15, "IDD_MESSAGE3", CMD_UNLOCK_TIME_1},
    {1079, 1080, 1011, 30, "IDD_MESSAGE4", CMD_UNLOCK_TIME_2},
};

// Query buttons of the settings groups and the value each sends.
struct SettingQuery {
    int button;
    std::uint8_t code, param;
};
constexpr SettingQuery kSettingQueries[] = {
    {1087, CMD_DOCKING_MODE, 4}, {1083, CMD_SYSTEM_TYPE, 3},    {1072, CMD_CARD_PERMISSION, 3},
    {1077, CMD_UNLOCK_TIME_1, 255}, {1080, CMD_UNLOCK_TIME_2, 255}, {1081, CMD_ELEVATOR_CALL, 3},
    {1125, CMD_PORT_FUNCTION, 5},
};

// In normal mode the parameter is the port number and the ID box is not read. In extension mode
// the box must start with a number from 1 to 16, which is packed with the port into one address
// byte.
ButtonAction portButton(int port, std::uint8_t normalCode, std::uint8_t extensionCode, bool extensionMode,
                        const ActionInputs& inputs) {
    if (!extensionMode) return ButtonAction::request(normalCode, static_cast<std::uint8_t>(port));
    const std::string idText = inputs.text(portRow(port).idBox).substr(0, kIdBoxReadLimit);
    const int id = leadingDecimal(idText);
    if (idText.empty() || id < 1 || id > 16) return ButtonAction::refuse("IDD_MESSAGE26", kLongText);
    return ButtonAction::request(extensionCode, compositeAddress(id, port));
}

ButtonAction unlockTimeSet(const UnlockTime& u, const ActionInputs& inputs) {
    const int seconds = leadingDecimal(inputs.text(u.secondsList));
    if (seconds < u.minimum || seconds > kMaxSeconds) return ButtonAction::refuse(u.noticeKey, kShortText);
    // The unit takes steps of five seconds, counted from 1: 15 gives 4, and so does 17, since the
    // division drops the remainder. The 1200 limit gives 241, which still fits the byte and stays
    // clear of the 255 the query buttons send.
    return ButtonAction::request(u.code, static_cast<std::uint8_t>(seconds / 5 + 1));
}

// A selection among `count` entries sent as selection + base; nothing for none or an unknown index.
ButtonAction selectionSet(std::uint8_t code, int selection, int count, int base) {
    // With count 2 and base 1, selections 0 and 1 send 1 and 2; -1 or 2 sends nothing.
    if (selection < 0 || selection >= count) return ButtonAction::of(ButtonAction::Kind::None);
    return ButtonAction::request(code, static_cast<std::uint8_t>(selection + base));
}
}  // namespace

int leadingDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at one past INT_MAX on each digit keeps the next multiplication in range however
        // long the text is, and still lets "-2147483648" come out exactly. The positive case is
        // trimmed to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

ButtonAction planButtonAction(int buttonId, bool extensionMode, const ActionInputs& inputs) {
    for (int port = 1; port <= kPortCount; ++port) {
        const PortRowIds& row = portRow(port);
        if (buttonId == row.query) return portButton(port, CMD_FLOOR_QUERY, CMD_EXT_QUERY, extensionMode, inputs);
        if (buttonId == row.set) return portButton(port, CMD_FLOOR_SET, CMD_EXT_SET, extensionMode, inputs);
        if (buttonId == row.del) return portButton(port, CMD_FLOOR_DELETE, CMD_EXT_DELETE, extensionMode, inputs);
    }
    for (const SettingQuery& q : kSettingQueries)
        if (buttonId == q.button) return ButtonAction::request(q.code, q.param);
    for (const UnlockTime& u : kUnlockTimes)
        if (buttonId == u.setButton) return unlockTimeSet(u, inputs);

    switch (buttonId) {
    case 1123: return ButtonAction::of(ButtonAction::Kind::AskDeleteAll);
    case 1026: return ButtonAction::of(ButtonAction::Kind::ClearPortBoxes);
    case 1086: return selectionSet(CMD_DOCKING_MODE, inputs.selection(1016), 4, 0);
    case 1082: return selectionSet(CMD_SYSTEM_TYPE, inputs.selection(1014), 2, 1);
    // The first entry sends 1; any other, including -1 for no selection, sends 2.
    case 1073:
        // Card permission is the one setting that sends something without a selection.
        return ButtonAction::request(CMD_CARD_PERMISSION, inputs.selection(1008) == 0 ? 1 : 2);
    case 1075: return selectionSet(CMD_ELEVATOR_CALL, inputs.selection(1019), 3, 0);
    case 1122: return selectionSet(CMD_PORT_FUNCTION, inputs.selection(1020), 4, 1);
    default: return ButtonAction::of(ButtonAction::Kind::None);
    }
}

}  // namespace liftdesk
