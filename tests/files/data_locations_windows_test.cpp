// Where the program keeps its files on Windows: beside the executable, settings in %APPDATA%.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include "files/data_locations.h"
#include "files/file_locations.h"
#include "files/ini_file.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk {
namespace {

// A folder unpacked from the zip (program, Language, setting.ini) and an APPDATA folder.
class WindowsDataLocations : public ::testing::Test {
protected:
    // AppData and elsewhere get just a placeholder file. Neither has a Language folder, so
    // starting in elsewhere cannot be mistaken for starting among data files. The portable marker
    // is left out, and no Liftdesk folder exists under AppData yet.
    void SetUp() override {
        dir_.write("Liftdesk/liftctl.exe", "");
        dir_.write("Liftdesk/Language/English.ini", "[Setting]\nLanguage=English\n");
        dir_.write("Liftdesk/setting.ini", "[Setting]\nLanguage=English\n");
        dir_.write("AppData/.keep", "");
        dir_.write("elsewhere/.keep", "");
    }
    std::string program() const { return dir_.file("Liftdesk"); }
    UserEnvironment env(const std::string& appData) const { return {appData, ""}; }

    test::ScratchDir dir_;
};

TEST_F(WindowsDataLocations, StartedElsewhereTakesTheDataBesideTheProgramAndTheSettingsFromAppData) {
    const DataLocations at = resolveDataLocations(dir_.file("elsewhere"), program(), env(dir_.file("AppData")));
    EXPECT_FALSE(at.portable);
    EXPECT_EQ(at.languageDir, program() + "/Language");
    EXPECT_EQ(at.shippedSettings, program() + "/setting.ini");
    EXPECT_EQ(at.settingsPath, dir_.file("AppData") + "/Liftdesk/setting.ini");

    // Nothing has written AppData/Liftdesk/setting.ini so far, so the English read back shows that
    // prepareSettingsFile made the folder and filled the file with the value the shipped settings
    // hold.
    ASSERT_TRUE(prepareSettingsFile(at));
    EXPECT_EQ(readProfileString(at.settingsPath, "Setting", "Language"), "English");
}

// Where the program starts and whether its folder carries the zip's "portable" marker decide
// where the settings go: the installation folder (no marker) is never written into.
struct StartCase {
    const char* name;
    const char* startedIn;  // "program", "program-other-spelling", "elsewhere", "copy" (Language only)
    bool marker;
    const char* settingsIn;  // "program", "copy" or "appdata"
};

const StartCase kStarts[] = {
    {"installed, double-clicked in its folder", "program", false, "appdata"},
    {"installed, its folder spelled otherwise", "program-other-spelling", false, "appdata"},
    {"installed, from the Start menu", "elsewhere", false, "appdata"},
    {"portable, in its folder", "program", true, "program"},
    {"portable, from another folder", "elsewhere", true, "program"},
    {"a folder of language files", "copy", false, "copy"},
};

TEST_F(WindowsDataLocations, TheProgramsFolderIsPortableOnlyWithTheMarker) {
    // This folder has language files but neither program nor marker, and is still expected to be
    // portable, with its settings inside it.
    dir_.write("copy/Language/English.ini", "[Setting]\nLanguage=English\n");
    for (const StartCase& c : kStarts) {
        SCOPED_TRACE(c.name);
        // The rows share one scratch directory, so the marker is set or removed on every pass and
        // the table's order does not matter. On the first pass there is nothing to remove, and the
        // result of std::remove is ignored.
        if (c.marker) dir_.write("Liftdesk/portable", "");
        else std::remove(dir_.file("Liftdesk/portable").c_str());
        std::string startedIn = c.startedIn == std::string("program") ? program() : dir_.file(c.startedIn);
        if (c.startedIn == std::string("program-other-spelling")) {
            // Turns a path ending in /Liftdesk into one ending in \LIFTDESK\, which names the same
            // folder on Windows. Compared letter by letter it would look like a different folder
            // with language files in it, as in the copy row, and the settings would land in the
            // installation.
            startedIn = program() + "\\";
            // std::toupper is undefined for negative values, so a char above 0x7F is made unsigned
            // first.
            for (char& ch : startedIn) ch = ch == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        const DataLocations at = resolveDataLocations(startedIn, program(), env(dir_.file("AppData")));
        const std::string settingsIn = c.settingsIn == std::string("appdata") ? dir_.file("AppData") + "/Liftdesk"
                                       : c.settingsIn == std::string("copy")  ? dir_.file("copy")
                                                                              : program();
        EXPECT_EQ(at.settingsPath, settingsIn + "/setting.ini");
        EXPECT_EQ(at.portable, c.settingsIn != std::string("appdata"));
        if (c.settingsIn == std::string("program")) {
            EXPECT_EQ(at.languageDir, program() + "/Language");
        }
    }
}

struct AppDataCase {
    const char* appData;
    const char* settingsFolder;  // "" when none
};

// Both folder tests below run on these rows. Backslashes become slashes and a trailing slash is
// not doubled. A UNC path counts as absolute, while a bare C: has a drive but no root and gives no
// folder, like a relative or empty path.
const AppDataCase kAppData[] = {
    {"C:\\Users\\tech\\AppData\\Roaming", "C:/Users/tech/AppData/Roaming/Liftdesk"},
    {"C:/Users/tech/AppData/Roaming/", "C:/Users/tech/AppData/Roaming/Liftdesk"},
    {"\\\\server\\profiles\\tech", "//server/profiles/tech/Liftdesk"},
    {"relative\\folder", ""},
    {"C:", ""},
    {"", ""},
};

TEST(WindowsSettingsFolder, IsLiftdeskInAnAbsoluteAppDataOnly) {
    for (const AppDataCase& c : kAppData)
        EXPECT_EQ(userSettingsFolder(UserEnvironment{c.appData, ""}), c.settingsFolder) << c.appData;
}

// The journal's folder follows the same rule, in %LOCALAPPDATA%.
TEST(WindowsStateFolder, IsLiftdeskInAnAbsoluteLocalAppDataOnly) {
    // APPDATA holds a usable path in every row while the third member varies, so the empty results
    // for the last three rows also show that there is no fallback from one to the other.
    for (const AppDataCase& c : kAppData)
        EXPECT_EQ(userStateFolder(UserEnvironment{"C:/Users/tech/AppData/Roaming", "", c.appData}), c.settingsFolder)
            << c.appData;
}

TEST(WindowsDisplayPath, ShowsBackslashes) {
    EXPECT_EQ(displayPath("C:/Users/tech/Documents/unit-a.ini"), "C:\\Users\\tech\\Documents\\unit-a.ini");
    EXPECT_EQ(displayPath("\\\\server/share\\unit.ini"), "\\\\server\\share\\unit.ini");
    EXPECT_EQ(displayPath("unit.ini"), "unit.ini");
}

TEST(WindowsExecutableDirectory, IsAnAbsoluteFolderWithForwardSlashes) {
    const std::string dir = executableDirectory();
    ASSERT_GE(dir.size(), 3u);
    EXPECT_EQ(dir[1], ':');
    EXPECT_EQ(dir.find('\\'), std::string::npos);
}

}  // namespace
}  // namespace liftdesk
