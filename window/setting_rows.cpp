#include "window/setting_rows.h"

#include <string_view>

#include "protocol/frames.h"

namespace liftdesk {

const std::array<SettingRow, kSettingCount> kSettingRows{{
    {CMD_DOCKING_MODE, 1146, 1088, 1087, 1016, 1086, "IDD1016_ITEM%d", 14, nullptr},
    {CMD_SYSTEM_TYPE, 1147, 1084, 1083, 1014, 1082, "IDD1014_ITEM%d", 12, nullptr},
    {CMD_CARD_PERMISSION, 1148, 1059, 1072, 1008, 1073, "IDD1008_ITEM%d", 8, nullptr},
    {CMD_UNLOCK_TIME_1, 1148, 1070, 1077, 1015, 1076, nullptr, 10, "IDD_MESSAGE3"},
    {CMD_UNLOCK_TIME_2, 1149, 1071, 1080, 1011, 1079, nullptr, 11, "IDD_MESSAGE4"},
    {CMD_ELEVATOR_CALL, 1157, 1074, 1081, 1019, 1075, "IDD1019_ITEM%d", 19, nullptr},
    {CMD_PORT_FUNCTION, 1159, 1124, 1125, 1020, 1122, "IDD1020_ITEM%d", 22, nullptr},
}};

const SettingRow& settingRow(const SettingSpec& spec) {
    for (const SettingRow& row : kSettingRows)
        if (row.code == spec.code) return row;
    return kSettingRows[0];  // unreachable while the agreement test holds
}

int resultBoxOf(std::uint8_t code) { return settingRow(*settingForCode(code)).resultBox; }

std::string optionItemKey(const SettingRow& row, int option) {
    if (!row.keyFamily) return {};
    // Built in one piece: every answer showing an option builds its key.
    const std::string_view family(row.keyFamily);
    const auto mark = family.find("%d");
    if (mark == std::string_view::npos) return std::string(family);
    std::string key;
    key.reserve(family.size() + 8);
    key.append(family.substr(0, mark)).append(std::to_string(option)).append(family.substr(mark + 2));
    return key;
}

}  // namespace liftdesk
