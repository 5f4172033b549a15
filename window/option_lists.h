#pragma once
// The option lists of the main window's settings groups (one per setting with options, read from
// the settings tables), the key family of their entries and the result box that shows a queried
// value, in the order re-localisation visits them; and the parts of re-localisation that need no
// widget.

#include <optional>
#include <string>
#include <vector>

#include "window/control_id.h"

namespace liftdesk {

class LanguageCatalog;

struct OptionListSpec {
    ControlId listId;
    int entries;
    const char* keyFamily;  // e.g. "IDD1016_ITEM%d", k counted from 1
    ControlId resultBox;
};

// In the order of the settings table.
extern const std::vector<OptionListSpec> kOptionLists;

// The key of entry k (from 1) of a list.
std::string optionKey(const OptionListSpec& spec, int k);

// New text of a result box after a language switch: the current language's text of the entry the
// box shows in the previous language (first exact match among the list's entries, "" when its key
// is missing); nullopt when the box is empty or shows none of the entries and keeps its text.
std::optional<std::string> relocalizedResult(const std::string& boxText,
                                             const std::vector<std::string>& previousEntries,
                                             const OptionListSpec& spec, const LanguageCatalog& catalog);

// New entries of a list in the current language, from the first key up to the first key that is
// missing or empty; none without a language file.
std::vector<std::string> relocalizedEntries(const OptionListSpec& spec, const LanguageCatalog& catalog);

}  // namespace liftdesk
