#include "window/option_lists.h"

#include <algorithm>

#include "i18n/language_catalog.h"
#include "window/setting_rows.h"

namespace liftdesk {

namespace {
std::vector<OptionListSpec> optionListsOfTheSettings() {
    std::vector<OptionListSpec> lists;
    for (const SettingSpec& spec : kSettings) {
        if (spec.isSeconds()) continue;
        const SettingRow& row = settingRow(spec);
        lists.push_back({row.valueList, static_cast<int>(spec.optionCount), row.keyFamily, row.resultBox});
    }
    return lists;
}
}  // namespace

const std::vector<OptionListSpec> kOptionLists = optionListsOfTheSettings();

std::string optionKey(const OptionListSpec& spec, int k) { return familyKey(spec.keyFamily, k); }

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
