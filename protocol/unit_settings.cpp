/*
 * Holds the settings table, finds entries in it by name, code or position, and turns parameter
 * bytes into options or value text. Reading a value and checking a parameter both branch on
 * isSeconds: a time uses the seconds encoding, any other setting goes through optionOfParam. The
 * lookups return pointers into the constant table, so nobody owns or frees them.
 */
#include "protocol/unit_settings.h"

#include <cctype>

#include "protocol/frames.h"

namespace liftdesk {

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // std::tolower is undefined for negative values, hence the cast of each char.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Docking and call count their options from 0, the others from 1; each query value is one past
// the last option, 255 for a time.
const std::array<SettingSpec, kSettingCount> kSettings = {{
    {"docking", "DockingMode", CMD_DOCKING_MODE, 4, 0,
     {"disabled", "analog-protocol", "analog-dry-contact", "digital-dry-contact"}, 4, 0, 0},
    {"system", "SystemType", CMD_SYSTEM_TYPE, 3, 1, {"analog", "digital", nullptr, nullptr}, 2, 0, 0},
    {"card", "CardPermission", CMD_CARD_PERMISSION, 3, 1, {"manual", "auto", nullptr, nullptr}, 2, 0, 0},
    {"unlock1", "UnlockTime1", CMD_UNLOCK_TIME_1, 0xFF, 0, {nullptr, nullptr, nullptr, nullptr}, 0, 15,
     kMaxUnlockSeconds},
    {"unlock2", "UnlockTime2", CMD_UNLOCK_TIME_2, 0xFF, 0, {nullptr, nullptr, nullptr, nullptr}, 0, 30,
     kMaxUnlockSeconds},
    {"call", "ElevatorCall", CMD_ELEVATOR_CALL, 3, 0, {"none", "down", "up-down", nullptr}, 3, 0, 0},
    {"function", "PortFunction", CMD_PORT_FUNCTION, 5, 1, {"set-floor", "ext-even", "ext-odd", "ext-setting"}, 4, 0,
     0},
}};

const SettingSpec* findSetting(std::string_view name) {
    for (const SettingSpec& spec : kSettings)
        if (sameName(spec.name, name)) return &spec;
    return nullptr;
}

const SettingSpec* settingForCode(std::uint8_t code) {
    for (const SettingSpec& spec : kSettings)
        if (spec.code == code) return &spec;
    return nullptr;
}

// Works by pointer distance, so spec must be the element of kSettings itself; a copy gives a
// meaningless index.
std::size_t settingIndex(const SettingSpec& spec) { return static_cast<std::size_t>(&spec - kSettings.data()); }

int optionOfParam(const SettingSpec& spec, std::uint8_t param) {
    // For "system" (first parameter 1, two options) byte 2 gives option 2, while its query value 3
    // gives 3, past the count, so 0.
    const int option = param - spec.firstParam + 1;
    return option >= 1 && option <= static_cast<int>(spec.optionCount) ? option : 0;
}

std::optional<std::string> settingValueText(const SettingSpec& spec, std::uint8_t value) {
    if (spec.isSeconds()) {
        // Zero would decode to -5 seconds.
        if (value == 0) return std::nullopt;
        return std::to_string(secondsOfParam(value));
    }
    const int option = optionOfParam(spec, value);
    if (!option) return std::nullopt;
    return std::string(spec.options[static_cast<std::size_t>(option - 1)]);
}

bool isSettableParam(const SettingSpec& spec, std::uint8_t param) {
    // For unlock1, 15 to 1200 seconds means bytes 4 to 241, which keeps the query value 255 out.
    if (spec.isSeconds()) return param >= secondsParam(spec.minSeconds) && param <= secondsParam(spec.maxSeconds);
    return optionOfParam(spec, param) != 0;
}

}  // namespace liftdesk
