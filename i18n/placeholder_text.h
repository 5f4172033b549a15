#pragma once
// Texts of the language files name the facts they show in braces ("{device} is in use by
// {holder}"); this fills them in. Every fact is shown as every program shows a name
// (base/shown_name.h): a device, file or program name, or a line quoted from a file, with a control
// character or bytes that are not UTF-8 in it is shown escaped ("a\nb.ini" as a\\nb.ini), so it can
// neither break a notice's lines nor hide what it holds.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "base/shown_name.h"

namespace liftdesk {

// Fills every placeholder in one pass over `text`: a value is never searched again, so a fact
// that itself holds braces (a file or device name with "{holder}" in it, "{line}" typed into a
// profile) is shown as it is, whatever order the placeholders are given in.
inline std::string filledPlaceholders(const std::string& text,
                                      std::initializer_list<std::pair<std::string_view, std::string>> facts) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        bool filled = false;
        if (text[at] == '{') {
            for (const auto& [placeholder, value] : facts) {
                if (text.compare(at, placeholder.size(), placeholder) == 0) {
                    out += shownName(value);
                    at += placeholder.size();
                    filled = true;
                    break;
                }
            }
        }
        if (!filled) out += text[at++];
    }
    return out;
}

}  // namespace liftdesk
