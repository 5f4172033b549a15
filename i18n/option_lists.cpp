#include "i18n/option_lists.h"

#include <algorithm>

#include "i18n/language_catalog.h"

namespace liftdesk {

const std::array<OptionListSpec, 5> kOptionLists{{
    {1016, 4, "IDD1016_ITEM%d", 1088},  // docking mode
    {1014, 2, "IDD1014_ITEM%d", 1084},  // system type
    {1008, 2, "IDD1008_ITEM%d", 1059},  // card permission
    {1019, 3, "IDD1019_ITEM%d", 1074},  // elevator call
    {1020, 4, "IDD1020_ITEM%d", 1124},  // port function
}};

std::string optionKey(const OptionListSpec& spec, int k) {
    std::string key = spec.keyFamily;
    const auto mark = key.find("%d");
    if (mark != std::string::npos) key.replace(mark, 2, std::to_string(k));
    return key;
}

std::optional<std::string> relocalizedResult(const std::string& boxText, const std::vector<std::string>& previousEntries,
                                             const OptionListSpec& spec, const LanguageCatalog& catalog) {
    if (boxText.empty()) return std::nullopt;
    // Only entries the list really holds: after a partial language file it may hold fewer.
    const std::size_t count = std::min(previousEntries.size(), static_cast<std::size_t>(spec.entries));
    for (std::size_t k = 0; k < count; ++k)
        if (previousEntries[k] == boxText) return catalog.lookup(optionKey(spec, static_cast<int>(k) + 1), kLongText);
    return std::nullopt;
}

std::vector<std::string> relocalizedEntries(const OptionListSpec& spec, const std::vector<std::string>& previousEntries,
                                            const LanguageCatalog& catalog) {
    // Skipping a missing entry would shift the ones after it, and the set buttons send the
    // selected index: the device would get a different option than the one shown.
    // A language that names none of the options (or no language file at all) leaves the list
    // empty, so that nothing is offered that the language cannot show.
    std::vector<std::string> entries;
    bool anyFound = false;
    for (int k = 1; k <= spec.entries; ++k) {
        std::string text;
        const auto index = static_cast<std::size_t>(k - 1);
        if (catalog.lookupSucceeded(optionKey(spec, k), kLongText, text))
            anyFound = true;
        else if (index < previousEntries.size())
            text = previousEntries[index];
        entries.push_back(std::move(text));
    }
    if (!anyFound) entries.clear();
    return entries;
}

}  // namespace liftdesk
