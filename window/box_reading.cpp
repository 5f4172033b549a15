/*
 * Turns box text into numbers and floors. Both boxInteger and floorOfBox cut the text with
 * boxReading first, so characters past the ninth never count: "1234567890" reads as 123456789.
 */
#include "window/box_reading.h"

#include <climits>

#include "protocol/floor_codec.h"

namespace liftdesk {

std::string_view boxReading(std::string_view text) { return text.substr(0, kBoxReadLimit); }

int leadingDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Held one above INT_MAX so that a long digit run cannot overflow, while a minus sign can
        // still reach INT_MIN exactly.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    // Only a positive value can still be one too high here.
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

int boxInteger(std::string_view text) { return leadingDecimal(boxReading(text)); }

std::optional<std::string> floorOfBox(std::string_view text) {
    const std::string_view reading = boxReading(text);
    if (!isFloorText(reading)) return std::nullopt;
    // Copied because the view points into the caller's text.
    return std::string(reading);
}

}  // namespace liftdesk
