#pragma once
// Texts of the language files name the facts they show in braces ("{device} is in use by
// {holder}"); this fills them in.

#include <string>

namespace liftdesk {

// Replaces every `placeholder` in `text` with `value` (which may itself hold the placeholder).
inline void fillPlaceholder(std::string& text, const std::string& placeholder, const std::string& value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

}  // namespace liftdesk
