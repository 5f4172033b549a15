#pragma once
// Texts of the language files name the facts they show in braces ("{device} is in use by
// {holder}", "{done} of {total} values"), the one placeholder syntax of every language file; this
// fills them in. Every fact is shown as every program shows a name
// (base/shown_name.h): a device, file or program name, or a line quoted from a file, with a control
// character or bytes that are not UTF-8 in it is shown escaped ("a\nb.ini" as a\\nb.ini), so it can
// neither break a notice's lines nor hide what it holds.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "base/shown_name.h"

namespace liftdesk {

using PlaceholderFacts = std::initializer_list<std::pair<std::string_view, std::string>>;

// Fills every placeholder in one pass over `text`: a value is never searched again, so a fact
// that itself holds braces (a file or device name with "{holder}" in it, "{line}" typed into a
// profile) is shown as it is, whatever order the placeholders are given in. `shown`: each value
// goes through shownName; otherwise it is put in as it is.
template <typename Facts>
std::string fillPlaceholders(const std::string& text, const Facts& facts, bool shown) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        bool filled = false;
        if (text[at] == '{') {
            for (const auto& [placeholder, value] : facts) {
                if (text.compare(at, placeholder.size(), placeholder) == 0) {
                    out += shown ? shownName(value) : std::string(value);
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

// Facts the program did not choose (names, lines of a file): shown escaped where not printable.
inline std::string filledPlaceholders(const std::string& text, PlaceholderFacts facts) {
    return fillPlaceholders(text, facts, true);
}

// Facts the program words itself (a count, a sentence it made, a name it has already shown): put
// in as they are.
inline std::string filledWithWords(const std::string& text, PlaceholderFacts facts) {
    return fillPlaceholders(text, facts, false);
}

}  // namespace liftdesk
