#pragma once
// Why a unit profile does not check out, in the current language: an "IDD_PROFILE_*" text for the
// refusal, with its facts filled in: {line}, {first} (the line of a repeated one), {text} (the
// line), {section}, {key}, {value}, and what is allowed ({min}/{max} seconds, {options} by the
// names a profile uses and {count}, {settings}, {ports}, {ids}, {digits}).

#include <string>

#include "client/profile_refusal.h"
#include "i18n/text_lookup.h"

namespace liftdesk {

// "" without a lookup.
std::string profileFailureText(const ProfileRefusal& refusal, const TextLookup& lookup);

}  // namespace liftdesk
