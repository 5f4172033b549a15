/*
 * Settles on one of two complete sets of paths, portable or installed, and gives an installed
 * program its first settings file. The portable set is built first because it is also the fallback
 * whenever a piece of the installed set is missing. prepareSettingsFile works from the set
 * resolveDataLocations returned.
 */
#include "files/data_locations.h"

#include <vector>

#include "files/file_locations.h"
#include "files/file_system.h"
#include "files/safe_file.h"

namespace liftdesk {

DataLocations resolveDataLocations(const std::string& currentDir, const std::string& executableDir,
                                   const UserEnvironment& environment) {
    const std::string portableDir = portableFolder(currentDir, executableDir);
    DataLocations portable;
    portable.settingsPath = settingsPathIn(portableDir.empty() ? currentDir : portableDir);
    portable.languageDir = languageDirIn(portableDir.empty() ? currentDir : portableDir);
    portable.portable = true;
    if (!portableDir.empty()) return portable;

    const std::string settingsFolder = userSettingsFolder(environment);
    if (settingsFolder.empty() || executableDir.empty()) return portable;

    const std::vector<std::string> dataDirs = installedDataFolders(executableDir);
    std::string dataDir;
    // The first candidate with a language folder wins, so on Linux ../share/liftdesk is taken
    // before the folder above the programs.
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
    installed.settingsPath = settingsPathIn(settingsFolder);
    if (pathExists(settingsPathIn(dataDir))) installed.shippedSettings = settingsPathIn(dataDir);
    return installed;
}

bool prepareSettingsFile(const DataLocations& locations) {
    // A settings file already there is left alone, so shipped values do not replace the user's.
    if (locations.portable || pathExists(locations.settingsPath)) return true;
    const auto slash = locations.settingsPath.find_last_of('/');
    if (slash == std::string::npos || !makeUserDirectories(locations.settingsPath.substr(0, slash))) return false;
    if (locations.shippedSettings.empty()) return true;  // the first language choice creates it
    const Result<std::string> shipped = readWholeFile(locations.shippedSettings);
    // When the shipped file cannot be read nothing is saved, so a later call finds no settings
    // file and tries the copy again.
    return shipped && saveFile(locations.settingsPath, shipped.value()).ok();
}

}  // namespace liftdesk
