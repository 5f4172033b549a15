#pragma once
// Checks of what a user types for a port or an extension ID (a floor: isFloorText,
// protocol/floor_codec.h). Each says only whether the text is taken; the words for a refusal are
// the edge's (cli/value_failure_text).

#include <optional>
#include <string_view>

#include "protocol/port_byte.h"

namespace liftdesk {

// Plain decimal digits only (no sign, no blanks), at most nine of them.
std::optional<long> parseDecimal(std::string_view text);

// A port, or an extension ID, of 1 to 16 in plain decimal digits; nullopt for anything else.
std::optional<int> portOfText(std::string_view text);
std::optional<int> extensionIdOfText(std::string_view text);

}  // namespace liftdesk
