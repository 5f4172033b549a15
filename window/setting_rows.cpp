#include "window/setting_rows.h"

#include <string_view>

#include <string_view>

#include "protocol/frames.h"

namespace liftdesk {

const std::array<SettingRow, kSettingCount> kSettingRows{{
    {CMD_DOCKING_MODE, 1146, 1088, 1087, 1016, 1086, "IDD1016_ITEM%d", 14, nullptr, false},
    {CMD_SYSTEM_TYPE, 1147, 1084, 1083, 1014, 1082, "IDD1014_ITEM%d", 12, nullptr, false},
    {CMD_CARD_PERMISSION, 1148, 1059, 1072, 1008, 1073, "IDD1008_ITEM%d", 8, nullptr, true},
    {CMD_UNLOCK_TIME_1, 1148, 1070, 1077, 1015, 1076, nullptr, 10, "IDD_MESSAGE3", false},
    {CMD_UNLOCK_TIME_2, 1149, 1071, 1080, 1011, 1079, nullptr, 11, "IDD_MESSAGE4", false},
    {CMD_ELEVATOR_CALL, 1157, 1074, 1081, 1019, 1075, "IDD1019_ITEM%d", 19, nullptr, false},
    {CMD_PORT_FUNCTION, 1159, 1124, 1125, 1020, 1122, "IDD1020_ITEM%d", 22, nullptr, false},
}};

const SettingRow& settingRow(const SettingSpec& spec) {
    for (const SettingRow& row : kSettingRows)
        if (row.code == spec.code) return row;
    return kSettingRows[0];  // unreachable while the agreement test holds
}

int resultBoxOf(std::uint8_t code) { return settingRow(*settingForCode(code)).resultBox; }

std::string familyKey(const char* family, int k) {
    if (!family) return {};
    // Built in one piece: every answer showing an option builds its key.
    const std::string_view text(family);
    const auto mark = text.find("%d");
    if (mark == std::string_view::npos) return std::string(text);
    std::string key;
    key.reserve(text.size() + 8);
    key.append(text.substr(0, mark)).append(std::to_string(k)).append(text.substr(mark + 2));
    return key;
}

std::string optionItemKey(const SettingRow& row, int option) { return familyKey(row.keyFamily, option); }

}  // namespace liftdesk
