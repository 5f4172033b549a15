/*
 * Lists where a unit's values depart from a profile file's, as rows in a fixed order. Settings and
 * floors the file leaves out are skipped; extension floors are compared in both directions, and
 * only when the file has that section.
 */
#include "client/profile_compare.h"

#include <set>
#include <utility>

namespace liftdesk {

std::vector<ProfileDifference> compareProfiles(const UnitProfile& file, const UnitProfile& unit) {
    std::vector<ProfileDifference> out;
    auto compare = [&](const char* section, const std::string& key, const std::string& wanted, const std::string& held) {
        // The texts are compared exactly, and a value the unit lacks counts as "".
        if (wanted != held) out.push_back({section, key, wanted, held});
    };
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        if (file.settings[i]) compare("settings", kSettings[i].name, *file.settings[i], unit.settings[i].value_or(""));
    for (int port = 1; port <= kPortCount; ++port) {
        const auto index = static_cast<std::size_t>(port - 1);
        if (file.floors[index]) compare("floors", portKey(port), *file.floors[index], unit.floors[index].value_or(""));
    }
    if (!file.hasExtensions) return out;
    // The file's section lists every pair that holds a floor: a pair only the unit holds differs too.
    std::set<std::pair<int, int>> pairs;
    for (const auto& entry : file.extensions) pairs.insert(entry.first);
    for (const auto& entry : unit.extensions) pairs.insert(entry.first);
    // The set holds each pair once, sorted by id and then port. With (1,2) only in the file and
    // (1,3) only in the unit, both give a row, each with "" on the side that lacks it.
    for (const auto& [id, port] : pairs) {
        const auto inFile = file.extensions.find({id, port});
        const auto inUnit = unit.extensions.find({id, port});
        compare("extensions", extensionKey(id, port), inFile == file.extensions.end() ? "" : inFile->second,
                inUnit == unit.extensions.end() ? "" : inUnit->second);
    }
    return out;
}

}  // namespace liftdesk
