#pragma once
// The unit's settings as liftctl names them, with the window's option lists and limits: which
// request code each uses, its query value, and how a value typed by the user becomes the parameter.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace liftdesk {

constexpr int kMaxUnlockSeconds = 1200;
constexpr std::size_t kMaxOptions = 4;

struct SettingSpec {
    const char* name;                              // "docking"
    std::uint8_t code;                             // CMD_DOCKING_MODE
    std::uint8_t queryParam;                       // the parameter that asks instead of sets
    int firstParam;                                // parameter of option 1 (0 or 1)
    std::array<const char*, kMaxOptions> options;  // option names in the window's order
    std::size_t optionCount;                       // 0 for a time in seconds
    int minSeconds;                                // lower limit of a time in seconds

    bool isSeconds() const { return optionCount == 0; }
};

// In the order a profile lists them; the port function comes last so that a profile applies it
// before any extension floor that depends on it.
extern const std::array<SettingSpec, 7> kSettings;

// nullptr for an unknown name; names and option names match regardless of case.
const SettingSpec* findSetting(std::string_view name);
const SettingSpec* settingForCode(std::uint8_t code);

// "disabled, analog-protocol, ... (or 1 to 4)" or "15 to 1200 seconds".
std::string allowedValues(const SettingSpec& spec);

// The request parameter for a value given by option name, by the option's 1-based number, or in
// seconds. nullopt, with `why` saying what is allowed, for anything else.
std::optional<std::uint8_t> settingParam(const SettingSpec& spec, std::string_view value, std::string& why);

// The value a parameter or query-answer byte stands for: an option name, or seconds as
// (value - 1) * 5. nullopt for a byte no option has (or 0 for a time).
std::optional<std::string> settingValueText(const SettingSpec& spec, std::uint8_t value);

// Whether a parameter is one the window could send to set this setting.
bool isSettableParam(const SettingSpec& spec, std::uint8_t param);

}  // namespace liftdesk
