#pragma once
// Where the settings file and the language files live: beside each other in the directory the
// program was started from.

#include <string>

namespace liftdesk {

constexpr const char* kSettingsFileName = "setting.ini";
constexpr const char* kLanguageDirName = "Language";

// The current directory, whatever its length; "." when it cannot be read.
std::string currentDirectory();

// directory + "/" + name, without doubling a trailing slash; name alone for an empty directory.
std::string joinPath(const std::string& directory, const std::string& name);

// A path as messages show it: with the system's own separators (backslashes on Windows, where Qt's
// file dialogs and the program's own paths use forward slashes). file_system_<platform>.cpp.
std::string displayPath(const std::string& path);

std::string settingsPathIn(const std::string& directory);     // directory + "/setting.ini"
std::string languageDirIn(const std::string& directory);      // directory + "/Language"

}  // namespace liftdesk
