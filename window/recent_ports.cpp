/*
 * Keeps a short most-recent-first list of port names in the settings file. A caller reads the
 * list, passes it through the reordering function with the name just used, and writes the result
 * back. Nothing is held in memory between calls.
 */
#include "window/recent_ports.h"

#include <algorithm>

#include "files/ini_file.h"
#include "i18n/field_value.h"

namespace liftdesk {

namespace {
constexpr const char* kSection = "RecentPorts";

// Slots count from 0 in code and from 1 in the file: index 0 gives "Port1".
std::string keyOf(std::size_t index) { return "Port" + std::to_string(index + 1); }
}  // namespace

std::vector<std::string> readRecentPorts(const std::string& settingsPath) {
    const Result<IniDocument> read = IniDocument::read(settingsPath);
    if (!read) return {};
    const IniDocument& doc = read.value();
    std::vector<std::string> recent;
    for (std::size_t i = 0; i < kRecentPortLimit; ++i) {
        const std::string name = fieldValue(doc.get(kSection, keyOf(i)));
        // Empty and repeated entries are skipped and the rest close up: slots a, "", a, b give {a,
        // b}.
        if (!name.empty() && std::find(recent.begin(), recent.end(), name) == recent.end()) recent.push_back(name);
    }
    return recent;
}

std::vector<std::string> withRecentPort(std::vector<std::string> recent, const std::string& name) {
    // Removing the name before inserting it keeps it unique; a sixth name then pushes the last one
    // out.
    recent.erase(std::remove(recent.begin(), recent.end(), name), recent.end());
    recent.insert(recent.begin(), name);
    if (recent.size() > kRecentPortLimit) recent.resize(kRecentPortLimit);
    return recent;
}

bool writeRecentPorts(const std::string& settingsPath, const std::vector<std::string>& recent) {
    return updateProfile(settingsPath, [&](IniDocument& doc) {
        // Every slot is written, an emptied one as empty: a shorter list leaves no stale name behind.
        for (std::size_t i = 0; i < kRecentPortLimit; ++i) doc.set(kSection, keyOf(i), i < recent.size() ? recent[i] : "");
    });
}

}  // namespace liftdesk
