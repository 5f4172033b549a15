#pragma once
// What an install puts where, relative to its prefix: the three programs, the data the window looks
// for beside them, and the desktop integration files, each with the source file it copies.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace liftdesk::test {

constexpr const char* kAppId = LIFTDESK_APP_ID;
constexpr const char* kBinDir = LIFTDESK_INSTALL_BINDIR;
constexpr const char* kDataDir = LIFTDESK_INSTALL_DATADIR;

struct InstalledFile {
    std::string relative;  // under the prefix
    std::string source;    // the file it is a copy of; "" for a built program
};

inline std::string dataSubdir() { return std::string(kDataDir) + "/liftdesk"; }
inline std::string desktopEntry() { return std::string(kDataDir) + "/applications/" + kAppId + ".desktop"; }
inline std::string metainfo() { return std::string(kDataDir) + "/metainfo/" + kAppId + ".metainfo.xml"; }
inline std::string scalableIcon() { return std::string(kDataDir) + "/icons/hicolor/scalable/apps/" + kAppId + ".svg"; }

inline std::vector<InstalledFile> expectedInstalledFiles() {
    const std::string res = LIFTDESK_RES_DIR;
    std::vector<InstalledFile> files;
    for (const char* program : {"liftdesk", "liftctl", "liftdesk-sim"}) files.push_back({std::string(kBinDir) + "/" + program, ""});
    std::vector<std::string> languages;
    for (const auto& entry : std::filesystem::directory_iterator(res + "/Language"))
        if (entry.path().extension() == ".ini") languages.push_back(entry.path().filename().string());
    std::sort(languages.begin(), languages.end());
    for (const std::string& name : languages)
        files.push_back({dataSubdir() + "/Language/" + name, res + "/Language/" + name});
    files.push_back({dataSubdir() + "/setting.ini", res + "/setting.ini"});
    files.push_back({desktopEntry(), res + "/linux/" + kAppId + ".desktop"});
    files.push_back({metainfo(), res + "/linux/" + kAppId + ".metainfo.xml"});
    files.push_back({scalableIcon(), res + "/linux/" + kAppId + ".svg"});
    return files;
}

}  // namespace liftdesk::test
