#include "files/data_locations.h"

#include <gtest/gtest.h>

#include "files/file_locations.h"
#include "files/ini_file.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk {
namespace {

// An installed tree (prefix/bin, prefix/share/liftdesk) and a home folder, side by side.
class DataLocationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.write("prefix/bin/.keep", "");
        dir_.write("prefix/share/liftdesk/Language/English.ini", "[Setting]\nLanguage=English\n");
        dir_.write("prefix/share/liftdesk/setting.ini", "[Setting]\nLanguage=English\n[String]\nEnglish_English=English\n");
        dir_.write("home/.keep", "");
        dir_.write("elsewhere/.keep", "");
    }
    std::string bin() const { return dir_.file("prefix/bin"); }
    UserEnvironment env(const std::string& xdg = "") const { return {dir_.file("home"), xdg}; }

    test::ScratchDir dir_;
};

TEST_F(DataLocationsTest, FolderWithLanguageFilesIsUsedAsIs) {
    for (const char* marker : {"portable1/Language/Chinese.ini", "portable2/Language/English.ini"}) {
        dir_.write(marker, "[Setting]\n");
        const std::string folder = dir_.file(std::string(marker).substr(0, 9));
        if (std::string(marker).rfind("portable2", 0) == 0) dir_.write("portable2/setting.ini", "[Setting]\nLanguage=English\n");
        const DataLocations at = resolveDataLocations(folder, bin(), env());
        EXPECT_TRUE(at.portable) << marker;
        EXPECT_EQ(at.settingsPath, folder + "/setting.ini");
        EXPECT_EQ(at.languageDir, folder + "/Language");
    }
}

// A setting.ini of another program in the start folder (no [Setting] section, no Language folder)
// is not taken for the program's: the installed data and the user's own settings are used, and
// the stray file keeps every byte. A setting.ini alone, even one with [Setting], does not make a
// folder the program's either: the program's folder holds its language files.
TEST_F(DataLocationsTest, AStraySettingsFileWithoutLanguageFilesIsNotTheProgramsAndIsNeverWritten) {
    for (const char* stray : {"[Device]\nPort=COM3\n", "[Setting]\nLanguage=Chinese\n"}) {
        dir_.write("start/setting.ini", stray);
        const std::string start = dir_.file("start");
        const DataLocations at = resolveDataLocations(start, bin(), env());
        EXPECT_FALSE(at.portable) << stray;
        EXPECT_EQ(at.settingsPath, dir_.file("home") + "/.config/liftdesk/setting.ini");
        ASSERT_TRUE(prepareSettingsFile(at));
        EXPECT_EQ(test::readFile(start + "/setting.ini"), stray);
    }
}

TEST_F(DataLocationsTest, UnrelatedFolderUsesTheInstalledDataAndTheUserConfiguration) {
    const DataLocations at = resolveDataLocations(dir_.file("elsewhere"), bin(), env());
    EXPECT_FALSE(at.portable);
    EXPECT_EQ(at.languageDir, bin() + "/../share/liftdesk/Language");
    EXPECT_EQ(at.settingsPath, dir_.file("home") + "/.config/liftdesk/setting.ini");
    EXPECT_EQ(at.shippedSettings, bin() + "/../share/liftdesk/setting.ini");

    EXPECT_EQ(resolveDataLocations(dir_.file("elsewhere"), bin(), env(dir_.file("xdg"))).settingsPath,
              dir_.file("xdg") + "/liftdesk/setting.ini");
    // A relative configuration folder is not one.
    EXPECT_EQ(resolveDataLocations(dir_.file("elsewhere"), bin(), env("relative/cfg")).settingsPath,
              dir_.file("home") + "/.config/liftdesk/setting.ini");
}

TEST_F(DataLocationsTest, NoInstalledDataOrHomeKeepsTheCurrentFolder) {
    const std::string elsewhere = dir_.file("elsewhere");
    EXPECT_TRUE(resolveDataLocations(elsewhere, dir_.file("home"), env()).portable);
    EXPECT_TRUE(resolveDataLocations(elsewhere, bin(), UserEnvironment{}).portable);
    EXPECT_EQ(resolveDataLocations(elsewhere, "", env()).settingsPath, elsewhere + "/setting.ini");
}

TEST_F(DataLocationsTest, FirstStartCopiesTheShippedSettingsAndLaterStartsKeepTheUsersOwn) {
    const DataLocations at = resolveDataLocations(dir_.file("elsewhere"), bin(), env());
    ASSERT_TRUE(prepareSettingsFile(at));
    EXPECT_EQ(test::readFile(at.settingsPath), test::readFile(at.shippedSettings));

    dir_.write("home/.config/liftdesk/setting.ini", "[Setting]\nLanguage=Chinese\n");
    ASSERT_TRUE(prepareSettingsFile(at));
    EXPECT_EQ(readProfileString(at.settingsPath, "Setting", "Language"), "Chinese");
}

// Messages show paths as the system writes them: on Linux, as they are.
TEST(DisplayPath, KeepsLinuxPathsAsTheyAre) {
    for (const char* path : {"/home/t/unit.ini", "unit.ini", "a\\b"}) EXPECT_EQ(displayPath(path), path);
}

// The journal of writes lives in the state folder: $XDG_STATE_HOME when it is absolute, else
// ~/.local/state; none without an absolute home.
struct StateFolderCase {
    const char* home;
    const char* stateHome;
    const char* folder;  // "" when none
};

const StateFolderCase kStateFolders[] = {
    {"/home/tech", "", "/home/tech/.local/state/liftdesk"},
    {"/home/tech", "/var/tmp/state", "/var/tmp/state/liftdesk"},
    {"/home/tech", "relative/state", "/home/tech/.local/state/liftdesk"},
    {"", "/srv/state", "/srv/state/liftdesk"},
    {"relative", "", ""},
    {"", "", ""},
};

TEST(StateFolder, IsLiftdeskInTheAbsoluteXdgStateHomeOrUnderHome) {
    for (const StateFolderCase& c : kStateFolders)
        EXPECT_EQ(userStateFolder(UserEnvironment{c.home, "", c.stateHome}), c.folder) << c.home << " " << c.stateHome;
}

}  // namespace
}  // namespace liftdesk
