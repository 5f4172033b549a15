#pragma once
// What an install puts where, relative to its prefix: the three programs, the data the window looks
// for beside them, the desktop integration files, the manual pages, the bash completion and each
// package's documentation, each with the file it copies (from the sources or the build) and the
// Debian package that holds it.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace liftdesk::test {

constexpr const char* kAppId = LIFTDESK_APP_ID;
constexpr const char* kBinDir = LIFTDESK_INSTALL_BINDIR;
constexpr const char* kDataDir = LIFTDESK_INSTALL_DATADIR;

constexpr const char* kToolsPackage = "liftdesk-tools";
constexpr const char* kWindowPackage = "liftdesk";

struct InstalledFile {
    std::string relative;  // under the prefix
    std::string source;    // the file it is a copy of; "" for a built program
    std::string package = kWindowPackage;
};

inline std::string dataSubdir() { return std::string(kDataDir) + "/liftdesk"; }
inline std::string desktopEntry() { return std::string(kDataDir) + "/applications/" + kAppId + ".desktop"; }
inline std::string metainfo() { return std::string(kDataDir) + "/metainfo/" + kAppId + ".metainfo.xml"; }
inline std::string scalableIcon() { return std::string(kDataDir) + "/icons/hicolor/scalable/apps/" + kAppId + ".svg"; }

inline std::vector<InstalledFile> expectedInstalledFiles() {
    const std::string res = LIFTDESK_RES_DIR;
    const std::string build = LIFTDESK_BUILD_DIR;
    const std::string source = LIFTDESK_SOURCE_DIR;
    std::vector<InstalledFile> files;
    for (const char* program : {"liftdesk", "liftctl", "liftdesk-sim"}) {
        const std::string package = std::string(program) == "liftdesk" ? kWindowPackage : kToolsPackage;
        files.push_back({std::string(kBinDir) + "/" + program, "", package});
        const std::string page = std::string(program) + ".1.gz";
        files.push_back({std::string(kDataDir) + "/man/man1/" + page, build + "/man/" + page, package});
    }
    files.push_back({std::string(kDataDir) + "/bash-completion/completions/liftctl", build + "/completion/liftctl",
                     kToolsPackage});
    for (const char* package : {kToolsPackage, kWindowPackage}) {
        const std::string doc = std::string(kDataDir) + "/doc/" + package + "/";
        files.push_back({doc + "copyright", res + "/debian/copyright", package});
        files.push_back({doc + "changelog.gz", build + "/debian/changelog.gz", package});
        // The tools' README links no picture: the pictures come with the window's docs only.
        const bool tools = std::string(package) == kToolsPackage;
        files.push_back({doc + "README.md", tools ? res + "/debian/README-tools.md" : source + "/README.md", package});
    }
    for (const char* page : {"liftctl.md", "simulated-unit.md"})
        files.push_back({std::string(kDataDir) + "/doc/" + kToolsPackage + "/docs/" + page, source + "/docs/" + page,
                         kToolsPackage});
    for (const auto& entry : std::filesystem::directory_iterator(source + "/docs"))
        files.push_back({std::string(kDataDir) + "/doc/" + kWindowPackage + "/docs/" + entry.path().filename().string(),
                         entry.path().string()});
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
