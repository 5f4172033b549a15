#pragma once
// A setting's value as a user types it (option name, option number or seconds) and the English
// sentence of what is allowed, read from the unit's settings table.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/unit_settings.h"

namespace liftdesk {

// "disabled, analog-protocol, ... (or 1 to 4)" or "15 to 1200 seconds".
std::string allowedValues(const SettingSpec& spec);

// The request parameter for a value given by option name, by the option's 1-based number, or in
// seconds; nullopt for anything else.
std::optional<std::uint8_t> settingParam(const SettingSpec& spec, std::string_view value);
// The same, with `why` saying in English what is allowed when the value is not taken:
// "unlock1 '5' is not allowed: unlock1 is 15 to 1200 seconds", "card 'x' is not an option: use ...".
std::optional<std::uint8_t> settingParam(const SettingSpec& spec, std::string_view value, std::string& why);

}  // namespace liftdesk
