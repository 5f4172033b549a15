/*
 * Reads decimal text digit by digit and, for ports and extension IDs, narrows it to 1 up to a last
 * number; leading zeros are taken, so "007" gives 7.
 */
#include "client/value_checks.h"

namespace liftdesk {

namespace {
// Nine digits reach at most 999999999, which fits even a 32-bit long, so the sum in parseDecimal
// cannot overflow.
constexpr std::size_t kMaxDecimalDigits = 9;

std::optional<int> numberOfText(std::string_view text, int last) {
    const std::optional<long> value = parseDecimal(text);
    if (value && *value >= 1 && *value <= last) return static_cast<int>(*value);
    return std::nullopt;
}
}  // namespace

std::optional<long> parseDecimal(std::string_view text) {
    if (text.empty() || text.size() > kMaxDecimalDigits) return std::nullopt;
    long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<int> portOfText(std::string_view text) { return numberOfText(text, kPortCount); }

std::optional<int> extensionIdOfText(std::string_view text) { return numberOfText(text, kExtensionIdCount); }

}  // namespace liftdesk
