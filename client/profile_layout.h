#pragma once
// The line structure of a profile file, checked before its values: every line must be blank, a
// ';' comment, a [section] or key=value inside a section, and no section or key (in any case) may
// appear twice. A profile that could be read two ways is refused rather than guessed at.

#include <optional>
#include <string_view>

#include "client/profile_refusal.h"

namespace liftdesk {

// nullopt when the layout is sound; otherwise the first fault with its line(s): UnclosedSection,
// RepeatedSection, NotKeyValue, KeyBeforeSection or RepeatedKey.
std::optional<ProfileRefusal> checkProfileLayout(std::string_view text);

}  // namespace liftdesk
