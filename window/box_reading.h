#pragma once
// How the window reads what a box shows: through a nine-character buffer, as its buttons always
// have. The one place of that rule: the ID boxes, the speed box and the floor boxes are read here.

#include <optional>
#include <string>
#include <string_view>

namespace liftdesk {

constexpr std::size_t kBoxReadLimit = 9;

// The first nine characters (bytes) of a box's text.
std::string_view boxReading(std::string_view text);

// The leading decimal integer of a text as the integer parse of a C library reads it: blanks, a
// sign, digits; 0 when there are none. Clamped to the int range instead of overflowing.
int leadingDecimal(std::string_view text);

// The leading integer of a box's first nine characters: what the ID and speed boxes name.
int boxInteger(std::string_view text);

// The floor a floor box sends, read as a port row's Set button and Set all read it: the box's first
// nine characters when they are a floor (1 to 5 decimal digits); nullopt for anything else.
std::optional<std::string> floorOfBox(std::string_view text);

}  // namespace liftdesk
