#pragma once
// Texts of the language files name the facts they show in braces ("{device} is in use by
// {holder}"); this fills them in.

#include <initializer_list>
#include <string>
#include <utility>

namespace liftdesk {

// Replaces every `placeholder` in `text` with `value` (which may itself hold the placeholder).
inline void fillPlaceholder(std::string& text, const std::string& placeholder, const std::string& value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

// Fills several placeholders in one pass over `text`: a value is never searched again, so a fact
// that itself holds braces ("{line}" typed into a file) is shown as it is.
inline std::string filledPlaceholders(const std::string& text,
                                      std::initializer_list<std::pair<const char*, std::string>> facts) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        bool filled = false;
        for (const auto& [placeholder, value] : facts) {
            const std::string name(placeholder);
            if (text.compare(at, name.size(), name) == 0) {
                out += value;
                at += name.size();
                filled = true;
                break;
            }
        }
        if (!filled) out += text[at++];
    }
    return out;
}

}  // namespace liftdesk
