// Where an installed Liftdesk keeps its files on Linux: data in <prefix>/share/liftdesk, settings
// in the XDG configuration folder.
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "files/data_locations.h"
#include "files/file_locations.h"
#include "files/file_system.h"

namespace liftdesk {

namespace {
std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
}  // namespace

UserEnvironment UserEnvironment::fromProcess() {
    return {envOrEmpty("HOME"), envOrEmpty("XDG_CONFIG_HOME"), envOrEmpty("XDG_STATE_HOME")};
}

std::string portableFolder(const std::string& currentDir, const std::string& /*executableDir*/) {
    // The program's own folder holds its language files: a setting.ini alone (another program's,
    // say) does not make a folder the program's, and is never written into.
    return isDirectory(languageDirIn(currentDir)) ? currentDir : "";
}

std::string userSettingsFolder(const UserEnvironment& environment) {
    // The configuration folder must be absolute; a relative $XDG_CONFIG_HOME is to be ignored.
    std::string configHome = environment.xdgConfigHome;
    if (configHome.empty() || configHome.front() != '/')
        configHome = environment.home.empty() || environment.home.front() != '/' ? "" : joinPath(environment.home, ".config");
    return configHome.empty() ? "" : joinPath(configHome, "liftdesk");
}

std::string userStateFolder(const UserEnvironment& environment) {
    // As the configuration folder: a relative $XDG_STATE_HOME is ignored.
    std::string stateHome = environment.stateHome;
    if (stateHome.empty() || stateHome.front() != '/')
        stateHome = environment.home.empty() || environment.home.front() != '/' ? "" : joinPath(environment.home, ".local/state");
    return stateHome.empty() ? "" : joinPath(stateHome, "liftdesk");
}

std::vector<std::string> installedDataFolders(const std::string& executableDir) {
    // Installed tree first; the build tree keeps its data one level above the programs.
    return {joinPath(executableDir, "../share/liftdesk"), joinPath(executableDir, "..")};
}

std::string executableDirectory() {
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return "";
    std::string path(buffer.data(), static_cast<std::size_t>(n));
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace liftdesk
