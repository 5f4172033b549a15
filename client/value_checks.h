#pragma once
// Checks of what a user types for a port, an extension ID or a floor. Each returns an empty string
// when the text is acceptable, else a message that says what is allowed.

#include <optional>
#include <string>
#include <string_view>

#include "protocol/port_byte.h"

namespace liftdesk {

// Plain decimal digits only (no sign, no blanks), at most nine of them.
std::optional<long> parseDecimal(std::string_view text);

std::string checkPort(std::string_view text, int& port);
std::string checkExtensionId(std::string_view text, int& id);
// A floor is 1 to 5 decimal digits, kept as typed (leading zeros are digits too).
std::string checkFloor(std::string_view text);

}  // namespace liftdesk
