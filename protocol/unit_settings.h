#pragma once
// The unit's settings: the one table every tool reads (the window's dispatcher, the simulated
// unit, liftctl). Per setting: request code, query value, options and their parameters, or the
// range of a time in seconds and its encoding. Option k (from 1) travels as firstParam + k - 1,
// both when it is set and in the value byte of a query's answer.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace liftdesk {

constexpr std::size_t kMaxOptions = 4;
constexpr int kMaxUnlockSeconds = 1200;

struct SettingSpec {
    const char* name;                              // command-line name: "docking"
    const char* stateKey;                          // key of the simulated unit's state file
    std::uint8_t code;                             // CMD_DOCKING_MODE
    std::uint8_t queryParam;                       // the parameter that asks instead of sets
    int firstParam;                                // parameter of option 1 (0 or 1)
    std::array<const char*, kMaxOptions> options;  // command-line option names in the window's order
    std::size_t optionCount;                       // 0 for a time in seconds
    int minSeconds;                                // a time in seconds: lowest value taken
    int maxSeconds;                                // a time in seconds: highest value taken

    bool isSeconds() const { return optionCount == 0; }
};

constexpr std::size_t kSettingCount = 7;

// In the order a profile lists them; the port function comes last so that a profile applies it
// before any extension floor that depends on it.
extern const std::array<SettingSpec, kSettingCount> kSettings;

// Setting and option names match regardless of case.
bool sameName(std::string_view a, std::string_view b);

// nullptr for an unknown name (matched regardless of case) or code.
const SettingSpec* findSetting(std::string_view name);
const SettingSpec* settingForCode(std::uint8_t code);
// Position of a setting in kSettings.
std::size_t settingIndex(const SettingSpec& spec);

// A time travels as seconds / 5 + 1 in one byte, and reads back as (byte - 1) * 5.
constexpr std::uint8_t secondsParam(long seconds) { return static_cast<std::uint8_t>(seconds / 5 + 1); }
constexpr int secondsOfParam(std::uint8_t param) { return (param - 1) * 5; }

// Option k (from 1) of a byte, or 0 when no option has it.
int optionOfParam(const SettingSpec& spec, std::uint8_t param);

// The value a parameter or query-answer byte stands for: an option name, or seconds as
// (value - 1) * 5. nullopt for a byte no option has (or 0 for a time).
std::optional<std::string> settingValueText(const SettingSpec& spec, std::uint8_t value);

// Whether a parameter is one the window could send to set this setting.
bool isSettableParam(const SettingSpec& spec, std::uint8_t param);

}  // namespace liftdesk
