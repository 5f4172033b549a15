/*
 * Holds one table row per unit setting and answers questions about settings from it: which row a
 * name or request code belongs to, which parameter byte a typed value becomes, and what a byte
 * read back means. settingParam and settingValueText are the two directions of one mapping and
 * share firstParam and the five-second steps, so a change to one needs the same change in the
 * other. Rows without options are times and take their own branch wherever a value is handled.
 */
#include "cli/setting_catalog.h"

#include <cctype>

#include "cli/value_checks.h"
#include "protocol/frames.h"

namespace liftdesk {

namespace {
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The unsigned char cast matters: tolower is undefined for negative values, which a plain char
    // can hold for bytes above 0x7F.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Whatever the time, the unit stores seconds / 5 + 1 in one byte; 1200 s is the largest it takes.
std::uint8_t secondsParam(long seconds) { return static_cast<std::uint8_t>(seconds / 5 + 1); }
}  // namespace

// Option numbers and parameters follow the window's lists: docking and call count from 0,
// the others from 1; each query value is one past the last option.
const std::array<SettingSpec, 7> kSettings = {{
    {"docking", CMD_DOCKING_MODE, 4, 0, {"disabled", "analog-protocol", "analog-dry-contact", "digital-dry-contact"}, 4, 0},
    {"system", CMD_SYSTEM_TYPE, 3, 1, {"analog", "digital", nullptr, nullptr}, 2, 0},
    {"card", CMD_CARD_PERMISSION, 3, 1, {"manual", "auto", nullptr, nullptr}, 2, 0},
    {"unlock1", CMD_UNLOCK_TIME_1, 0xFF, 0, {nullptr, nullptr, nullptr, nullptr}, 0, 15},
    {"unlock2", CMD_UNLOCK_TIME_2, 0xFF, 0, {nullptr, nullptr, nullptr, nullptr}, 0, 30},
    {"call", CMD_ELEVATOR_CALL, 3, 0, {"none", "down", "up-down", nullptr}, 3, 0},
    {"function", CMD_PORT_FUNCTION, 5, 1, {"set-floor", "ext-even", "ext-odd", "ext-setting"}, 4, 0},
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

std::string allowedValues(const SettingSpec& spec) {
    if (spec.isSeconds())
        return std::to_string(spec.minSeconds) + " to " + std::to_string(kMaxUnlockSeconds) + " seconds";
    std::string out;
    for (std::size_t i = 0; i < spec.optionCount; ++i) {
        // The last option is joined with "or", so call reads: none, down or up-down (or their
        // numbers 1 to 3).
        if (i) out += i + 1 == spec.optionCount ? " or " : ", ";
        out += spec.options[i];
    }
    return out + " (or their numbers 1 to " + std::to_string(spec.optionCount) + ")";
}

std::optional<std::uint8_t> settingParam(const SettingSpec& spec, std::string_view value, std::string& why) {
    const std::optional<long> number = parseDecimal(value);
    if (spec.isSeconds()) {
        // Seconds between steps round down: 17 is stored as 17 / 5 + 1 = 4, which reads back as
        // 15.
        if (number && *number >= spec.minSeconds && *number <= kMaxUnlockSeconds) return secondsParam(*number);
        why = std::string(spec.name) + " '" + std::string(value) + "' is not allowed: " + spec.name + " is " +
              allowedValues(spec);
        return std::nullopt;
    }
    for (std::size_t i = 0; i < spec.optionCount; ++i) {
        // Typed numbers count from 1 whatever firstParam is: 2 gives parameter 1 for docking
        // (firstParam 0) but 2 for system (firstParam 1).
        const bool byNumber = number && *number == static_cast<long>(i + 1);
        if (byNumber || sameName(spec.options[i], value)) return static_cast<std::uint8_t>(spec.firstParam + i);
    }
    why = std::string(spec.name) + " '" + std::string(value) + "' is not an option: use " + allowedValues(spec);
    return std::nullopt;
}

std::optional<std::string> settingValueText(const SettingSpec& spec, std::uint8_t value) {
    if (spec.isSeconds()) {
        if (value == 0) return std::nullopt;
        return std::to_string((value - 1) * 5);
    }
    // Computed as int so that a byte below firstParam goes negative and is refused: 0 for system
    // gives -1.
    const int index = value - spec.firstParam;
    if (index < 0 || index >= static_cast<int>(spec.optionCount)) return std::nullopt;
    return std::string(spec.options[static_cast<std::size_t>(index)]);
}

bool isSettableParam(const SettingSpec& spec, std::uint8_t param) {
    // For unlock1 this accepts 4 (15 s) to 241 (1200 s), which leaves out its query value 0xFF.
    if (spec.isSeconds()) return param >= secondsParam(spec.minSeconds) && param <= secondsParam(kMaxUnlockSeconds);
    return param >= spec.firstParam && param < spec.firstParam + static_cast<int>(spec.optionCount);
}

}  // namespace liftdesk
