/*
 * Turns a typed setting value into the request parameter byte and words what a setting accepts;
 * the overload with `why` leaves the decision to the plain one and adds only the sentence for a
 * refused value.
 */
#include "client/setting_values.h"

#include "client/value_checks.h"

namespace liftdesk {

std::string allowedValues(const SettingSpec& spec) {
    if (spec.isSeconds())
        return std::to_string(spec.minSeconds) + " to " + std::to_string(spec.maxSeconds) + " seconds";
    std::string out;
    for (std::size_t i = 0; i < spec.optionCount; ++i) {
        // Only the last option is preceded by " or ": three options read "a, b or c", two read "a
        // or b".
        if (i) out += i + 1 == spec.optionCount ? " or " : ", ";
        out += spec.options[i];
    }
    return out + " (or their numbers 1 to " + std::to_string(spec.optionCount) + ")";
}

std::optional<std::uint8_t> settingParam(const SettingSpec& spec, std::string_view value) {
    const std::optional<long> number = parseDecimal(value);
    if (spec.isSeconds()) {
        if (number && *number >= spec.minSeconds && *number <= spec.maxSeconds) return secondsParam(*number);
        return std::nullopt;
    }
    for (std::size_t i = 0; i < spec.optionCount; ++i) {
        const bool byNumber = number && *number == static_cast<long>(i + 1);
        // Parameters run on from firstParam in table order, so "2", or the second option's name,
        // gives firstParam + 1.
        if (byNumber || sameName(spec.options[i], value)) return static_cast<std::uint8_t>(spec.firstParam + static_cast<int>(i));
    }
    return std::nullopt;
}

std::optional<std::uint8_t> settingParam(const SettingSpec& spec, std::string_view value, std::string& why) {
    const std::optional<std::uint8_t> param = settingParam(spec, value);
    // `why` is left untouched when the value is taken.
    if (param) return param;
    const std::string quoted = std::string(spec.name) + " '" + std::string(value) + "'";
    why = spec.isSeconds() ? quoted + " is not allowed: " + spec.name + " is " + allowedValues(spec)
                           : quoted + " is not an option: use " + allowedValues(spec);
    return std::nullopt;
}

}  // namespace liftdesk
