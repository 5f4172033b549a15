/*
 * Picks the settings and language paths for portable or installed use, then readies the settings
 * file. resolveDataLocations only inspects the file system; prepareSettingsFile takes its result
 * and does the creating. When no installed layout can be worked out, the portable paths come back
 * even though nothing was found there.
 */
#include "i18n/data_locations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "i18n/file_locations.h"
#include "i18n/safe_file.h"

namespace liftdesk {

namespace {
bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// mkdir -p for the user's own configuration folder.
bool makeDirectories(const std::string& path) {
    if (path.empty() || isDirectory(path)) return true;
    const auto slash = path.find_last_of('/');
    // Parents are made first; a slash at position 0 ends the recursion, so "/a" never tries to
    // create the root.
    if (slash != std::string::npos && slash > 0 && !makeDirectories(path.substr(0, slash))) return false;
    // EEXIST counts as success because the folder may appear between the test above and this call.
    // Mode 0700 keeps the folder to its owner.
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}
}  // namespace

UserEnvironment UserEnvironment::fromProcess() { return {envOrEmpty("HOME"), envOrEmpty("XDG_CONFIG_HOME")}; }

DataLocations resolveDataLocations(const std::string& currentDir, const std::string& executableDir,
                                   const UserEnvironment& environment) {
    DataLocations portable;
    portable.settingsPath = settingsPathIn(currentDir);
    portable.languageDir = languageDirIn(currentDir);
    portable.portable = true;
    // Either one is enough, so a lone settings file in the current folder also selects portable
    // use and the installed data is not considered.
    if (isDirectory(portable.languageDir) || exists(portable.settingsPath)) return portable;

    // The configuration folder must be absolute; a relative $XDG_CONFIG_HOME is to be ignored.
    std::string configHome = environment.xdgConfigHome;
    if (configHome.empty() || configHome.front() != '/')
        configHome = environment.home.empty() || environment.home.front() != '/' ? "" : joinPath(environment.home, ".config");
    if (configHome.empty() || executableDir.empty()) return portable;

    // Installed tree first; the build tree keeps its data one level above the programs.
    const std::vector<std::string> dataDirs = {joinPath(executableDir, "../share/liftdesk"), joinPath(executableDir, "..")};
    std::string dataDir;
    for (const std::string& candidate : dataDirs) {
        if (isDirectory(languageDirIn(candidate))) {
            dataDir = candidate;
            break;
        }
    }
    if (dataDir.empty()) return portable;

    DataLocations installed;
    installed.portable = false;
    installed.languageDir = languageDirIn(dataDir);
    installed.settingsPath = settingsPathIn(joinPath(configHome, "liftdesk"));
    // Left empty when the data folder ships no settings, which prepareSettingsFile accepts as
    // nothing to copy.
    if (exists(settingsPathIn(dataDir))) installed.shippedSettings = settingsPathIn(dataDir);
    return installed;
}

std::string executableDirectory() {
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return "";
    // readlink writes no end mark, so the string is built from the returned length.
    std::string path(buffer.data(), static_cast<std::size_t>(n));
    const auto slash = path.find_last_of('/');
    // The root keeps its slash: "/app" gives "/", while "/opt/bin/app" gives "/opt/bin".
    return slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
}

bool prepareSettingsFile(const DataLocations& locations) {
    // An existing settings file is never overwritten by the shipped one.
    if (locations.portable || exists(locations.settingsPath)) return true;
    const auto slash = locations.settingsPath.find_last_of('/');
    if (slash == std::string::npos || !makeDirectories(locations.settingsPath.substr(0, slash))) return false;
    if (locations.shippedSettings.empty()) return true;  // the first language choice creates it
    std::string text;
    return readWholeFile(locations.shippedSettings, text).ok() && saveFile(locations.settingsPath, text).ok();
}

}  // namespace liftdesk
