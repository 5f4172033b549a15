#pragma once
// The network converters (tcp:// names) the window opened lately, newest first, kept in the
// settings file as [RecentPorts] Port1..Port5 so that the port list offers them at the next start.

#include <cstddef>
#include <string>
#include <vector>

namespace liftdesk {

constexpr std::size_t kRecentPortLimit = 5;

// The names kept in the settings file, in order; none when it has none or cannot be read.
std::vector<std::string> readRecentPorts(const std::string& settingsPath);
// `name` first, once (compared as written); the oldest beyond the limit dropped.
std::vector<std::string> withRecentPort(std::vector<std::string> recent, const std::string& name);
// Writes the list, leaving the rest of the file as it is; false (file untouched) when the file
// exists but cannot be read as a whole, or cannot be replaced.
bool writeRecentPorts(const std::string& settingsPath, const std::vector<std::string>& recent);

}  // namespace liftdesk
