#pragma once
// Where the settings file and the language files live. Started from a folder that holds a
// "Language" folder or a "setting.ini" (portable use), both come from there. Otherwise (started
// from a desktop menu, say) the language files come from the installed data folder beside the
// executable (bin/../share/liftdesk) and the settings file from the user's configuration folder
// ($XDG_CONFIG_HOME/liftdesk, by default ~/.config/liftdesk), seeded from the shipped one.

#include <string>

namespace liftdesk {

struct DataLocations {
    std::string settingsPath;     // the settings file to read and write
    std::string languageDir;      // the folder of the language files
    std::string shippedSettings;  // installed settings to start from; "" when portable or none shipped
    bool portable = true;
};

struct UserEnvironment {
    std::string home;           // $HOME
    std::string xdgConfigHome;  // $XDG_CONFIG_HOME
    static UserEnvironment fromProcess();
};

DataLocations resolveDataLocations(const std::string& currentDir, const std::string& executableDir,
                                   const UserEnvironment& environment);

// The folder of the running executable; "" when it cannot be told.
std::string executableDirectory();

// Installed use: creates the settings file's folder and copies the shipped settings into it when
// there is no settings file yet. Does nothing in portable use. False when it could not.
bool prepareSettingsFile(const DataLocations& locations);

}  // namespace liftdesk
