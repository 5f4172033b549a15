#pragma once
// The line structure of a profile file, checked before its values: every line must be blank, a
// ';' comment, a [section] or key=value inside a section, and no section or key (in any case) may
// appear twice. A profile that could be read two ways is refused rather than guessed at.

#include <string>
#include <string_view>

namespace liftdesk {

// Empty when the layout is sound; otherwise the first fault, with its line number(s):
// "line 4: '[settings' has no closing ']'", "line 7: key 'CALL' repeats line 3 in [settings]".
std::string checkProfileLayout(std::string_view text);

}  // namespace liftdesk
