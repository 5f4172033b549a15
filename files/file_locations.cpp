/*
 * Builds the settings and language paths by joining fixed names onto a folder; an empty folder
 * gives paths relative to the current directory.
 */
#include "files/file_locations.h"

namespace liftdesk {

std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

std::string settingsPathIn(const std::string& directory) { return joinPath(directory, kSettingsFileName); }

std::string languageDirIn(const std::string& directory) { return joinPath(directory, kLanguageDirName); }

}  // namespace liftdesk
