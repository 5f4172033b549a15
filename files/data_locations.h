#pragma once
// Where the settings file and the language files live. Started from a folder that holds a
// "Language" folder (portable use), both come from there; a "setting.ini" without it is not the
// program's. Otherwise (started
// from a desktop menu, say) the language files come from the installed data folder beside the
// executable (bin/../share/liftdesk) and the settings file from the user's configuration folder
// ($XDG_CONFIG_HOME/liftdesk, by default ~/.config/liftdesk), seeded from the shipped one. On
// Windows the data sits beside the executable and the settings go to %APPDATA%/Liftdesk; the
// program's own folder is portable only when a "portable" file marks it so (the zip's folder) and
// it can be written: the installation folder never is, whichever folder the program starts in.

#include <string>
#include <vector>

namespace liftdesk {

struct DataLocations {
    std::string settingsPath;     // the settings file to read and write
    std::string languageDir;      // the folder of the language files
    std::string shippedSettings;  // installed settings to start from; "" when portable or none shipped
    bool portable = true;
};

struct UserEnvironment {
    std::string home;           // $HOME; on Windows %APPDATA%, the folder per-user settings go in
    std::string xdgConfigHome;  // $XDG_CONFIG_HOME; not used on Windows
    std::string stateHome{};    // $XDG_STATE_HOME; on Windows %LOCALAPPDATA%
    static UserEnvironment fromProcess();
};

DataLocations resolveDataLocations(const std::string& currentDir, const std::string& executableDir,
                                   const UserEnvironment& environment);

// The platform's rules (data_locations_xdg.cpp, data_locations_windows.cpp):
// the folder whose language files and settings this start uses as they are, "" when none;
std::string portableFolder(const std::string& currentDir, const std::string& executableDir);
// the user's settings folder, "" when the environment names none (or only a relative one);
std::string userSettingsFolder(const UserEnvironment& environment);
// the user's state folder, where the journal of writes lives ($XDG_STATE_HOME/liftdesk, by default
// ~/.local/state/liftdesk; %LOCALAPPDATA%/Liftdesk on Windows), "" when the environment names none
// (or only a relative one). The same folder in portable use: what was written to a unit is the
// user's record, not the program folder's;
std::string userStateFolder(const UserEnvironment& environment);
// the folders that may hold the installed language files, in the order they are tried.
std::vector<std::string> installedDataFolders(const std::string& executableDir);

// The folder of the running executable; "" when it cannot be told.
std::string executableDirectory();

// Installed use: creates the settings file's folder and copies the shipped settings into it when
// there is no settings file yet. Does nothing in portable use. False when it could not.
bool prepareSettingsFile(const DataLocations& locations);

}  // namespace liftdesk
