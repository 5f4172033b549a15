#include "client/value_checks.h"

#include "protocol/floor_codec.h"

namespace liftdesk {

namespace {
constexpr std::size_t kMaxDecimalDigits = 9;

std::string checkRange(std::string_view text, int& out, int last, const char* what, const char* plural) {
    const std::optional<long> value = parseDecimal(text);
    if (value && *value >= 1 && *value <= last) {
        out = static_cast<int>(*value);
        return {};
    }
    return std::string(what) + " '" + std::string(text) + "' is not allowed: " + plural + " are 1 to " +
           std::to_string(last);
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

std::string checkPort(std::string_view text, int& port) {
    return checkRange(text, port, kPortCount, "port", "ports");
}

std::string checkExtensionId(std::string_view text, int& id) {
    return checkRange(text, id, kExtensionIdCount, "extension ID", "IDs");
}

std::string checkFloor(std::string_view text) {
    bool digitsOnly = !text.empty();
    for (const char c : text) digitsOnly = digitsOnly && c >= '0' && c <= '9';
    if (digitsOnly && text.size() <= kMaxFloorDigits) return {};
    return "floor '" + std::string(text) + "' is not allowed: a floor is 1 to " + std::to_string(kMaxFloorDigits) +
           " digits (0 to 9)";
}

}  // namespace liftdesk
