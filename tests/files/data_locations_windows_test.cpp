// Where the program keeps its files on Windows: beside the executable, settings in %APPDATA%.
#include <gtest/gtest.h>

#include "files/data_locations.h"
#include "files/ini_file.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk {
namespace {

// A folder unpacked from the zip (program, Language, setting.ini) and an APPDATA folder.
class WindowsDataLocations : public ::testing::Test {
protected:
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

    ASSERT_TRUE(prepareSettingsFile(at));
    EXPECT_EQ(readProfileString(at.settingsPath, "Setting", "Language"), "English");
}

TEST_F(WindowsDataLocations, StartedInTheProgramsFolderItIsPortable) {
    EXPECT_TRUE(resolveDataLocations(program(), program(), env(dir_.file("AppData"))).portable);
}

struct AppDataCase {
    const char* appData;
    const char* settingsFolder;  // "" when none
};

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

TEST(WindowsExecutableDirectory, IsAnAbsoluteFolderWithForwardSlashes) {
    const std::string dir = executableDirectory();
    ASSERT_GE(dir.size(), 3u);
    EXPECT_EQ(dir[1], ':');
    EXPECT_EQ(dir.find('\\'), std::string::npos);
}

}  // namespace
}  // namespace liftdesk
