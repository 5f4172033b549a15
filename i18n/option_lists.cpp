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

std::vector<std::string> relocalizedEntries(const OptionListSpec& spec, const LanguageCatalog& catalog) {
    // Leaving out an entry in the middle would shift the ones after it, and the set buttons send
    // the selected index: the unit would get another option than the one shown. So the list ends
    // at the first missing key.
    std::vector<std::string> entries;
    std::string text;
    for (int k = 1; k <= spec.entries && catalog.lookupSucceeded(optionKey(spec, k), kLongText, text); ++k)
        entries.push_back(text);
    return entries;
}

}  // namespace liftdesk
