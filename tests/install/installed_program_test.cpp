// The installed liftdesk started offscreen through its test hook (LIFTDESK_EXIT_AFTER_START=1), from
// different folders and user configurations: where it takes its texts from and where it keeps its
// settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "files/ini_file.h"
#include "tests/support/scratch_dir.h"
#include "tests/install/installed_layout.h"
#include "tests/support/child_process.h"
#include "tests/install/staged_install.h"

namespace liftdesk::test {
namespace {

enum class StartFolder { Empty, PortableCopy, SettingsOnly, StraySettings, EmptyLanguageFolder };
enum class UserConfig { Fresh, ChoseChinese, NoXdgVariable };
enum class TextsFrom { InstalledEnglish, InstalledChinese, PortableEnglish, BuiltIn };
enum class SettingsIn { XdgConfig, HomeConfig, StartFolder };

struct StartCase {
    const char* name;
    StartFolder folder;
    UserConfig config;
    TextsFrom texts;
    SettingsIn settings;
    bool settingsExisted;  // before start-up: no " not find" trace
};

// Names the row in test output instead of its bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

const StartCase kStartCases[] = {
    {"AnUnrelatedFolder", StartFolder::Empty, UserConfig::Fresh, TextsFrom::InstalledEnglish, SettingsIn::XdgConfig,
     false},
    {"AnUnrelatedFolderWithoutXdgConfigHome", StartFolder::Empty, UserConfig::NoXdgVariable,
     TextsFrom::InstalledEnglish, SettingsIn::HomeConfig, false},
    {"AnUnrelatedFolderAfterChoosingChinese", StartFolder::Empty, UserConfig::ChoseChinese,
     TextsFrom::InstalledChinese, SettingsIn::XdgConfig, true},
    {"APortableFolder", StartFolder::PortableCopy, UserConfig::Fresh, TextsFrom::PortableEnglish,
     SettingsIn::StartFolder, true},
    // A settings file alone does not make a folder the program's: its folder holds its language files.
    // The file there is neither read nor written, whether it is the program's or another's.
    {"AFolderWithOnlySettings", StartFolder::SettingsOnly, UserConfig::Fresh, TextsFrom::InstalledEnglish,
     SettingsIn::XdgConfig, false},
    {"AFolderWithAnotherProgramsSettings", StartFolder::StraySettings, UserConfig::Fresh, TextsFrom::InstalledEnglish,
     SettingsIn::XdgConfig, false},
    // A portable folder whose language files are gone: its settings, the built-in texts.
    {"APortableFolderWithoutLanguageFiles", StartFolder::EmptyLanguageFolder, UserConfig::Fresh, TextsFrom::BuiltIn,
     SettingsIn::StartFolder, true},
};

constexpr const char* kStraySettings = "[Device]\r\nPort=COM3\r\n";

// The texts of the portable copy differ from the installed ones, so that the test sees which is used.
constexpr const char* kPortableOpen = "Open (portable copy)";

std::map<std::string, std::string> parseReport(const std::string& out) {
    std::map<std::string, std::string> report;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) report[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return report;
}

std::string canonical(const std::string& path) { return std::filesystem::weakly_canonical(path).string(); }

class InstalledProgram : public ::testing::TestWithParam<StartCase> {
protected:
    std::string installedLanguage(const std::string& name) const {
        return install_.path(dataSubdir() + "/Language/" + name + ".ini");
    }
    std::string copyInto(const std::string& relative, const std::string& source) const {
        return dir_.write(relative, readFile(source));
    }

    StagedInstall install_;
    ScratchDir dir_;
};

TEST_P(InstalledProgram, TakesTextsAndKeepsSettingsWhereTheUserExpects) {
    const StartCase& c = GetParam();
    ASSERT_TRUE(install_.ok()) << install_.result().describe();
    const std::string start = dir_.file("start"), home = dir_.file("home"), xdg = dir_.file("xdg");
    std::filesystem::create_directories(start);
    std::filesystem::create_directories(home);
    const std::string shippedSettings = install_.path(dataSubdir() + "/setting.ini");

    if (c.folder == StartFolder::PortableCopy) {
        copyInto("start/Language/Chinese.ini", installedLanguage("Chinese"));
        const std::string english = copyInto("start/Language/English.ini", installedLanguage("English"));
        ASSERT_TRUE(writeProfileString(english, "String", "IDD102_1005", kPortableOpen));
    }
    if (c.folder == StartFolder::EmptyLanguageFolder) std::filesystem::create_directories(start + "/Language");
    if (c.folder == StartFolder::PortableCopy || c.folder == StartFolder::SettingsOnly ||
        c.folder == StartFolder::EmptyLanguageFolder)
        copyInto("start/setting.ini", shippedSettings);
    if (c.folder == StartFolder::StraySettings) dir_.write("start/setting.ini", kStraySettings);
    const std::string startSettingsBefore = readFile(start + "/setting.ini");
    if (c.config == UserConfig::ChoseChinese) {
        const std::string own = copyInto("xdg/liftdesk/setting.ini", shippedSettings);
        ASSERT_TRUE(writeProfileString(own, "Setting", "Language", "Chinese"));
    }

    ProgramStart program{{install_.path(std::string(kBinDir) + "/liftdesk"), "--trace"}, start, {}};
    program.environment = {{"QT_QPA_PLATFORM", "offscreen"},
                           {"LIFTDESK_EXIT_AFTER_START", "1"},
                           {"LIFTDESK_DEMO_PORT", std::nullopt},
                           {"HOME", home},
                           {"XDG_CONFIG_HOME", xdg}};
    if (c.config == UserConfig::NoXdgVariable) program.environment["XDG_CONFIG_HOME"] = std::nullopt;
    const ProgramResult run = runProgram(program);
    ASSERT_EQ(run.status, 0) << run.describe();
    std::map<std::string, std::string> report = parseReport(run.out);

    // The traces still name the current folder, and the miss of the settings file that was chosen.
    EXPECT_EQ(report["szCurPath"], start);
    EXPECT_EQ(run.out.find("\n not find\n") != std::string::npos, !c.settingsExisted) << run.out;

    const std::map<SettingsIn, std::string> settingsPaths = {
        {SettingsIn::XdgConfig, xdg + "/liftdesk/setting.ini"},
        {SettingsIn::HomeConfig, home + "/.config/liftdesk/setting.ini"},
        {SettingsIn::StartFolder, start + "/setting.ini"}};
    const std::string settings = settingsPaths.at(c.settings);
    EXPECT_EQ(report["settings"], settings);
    const bool chinese = c.texts == TextsFrom::InstalledChinese;
    EXPECT_EQ(readProfileString(settings, "Setting", "Language"), chinese ? "Chinese" : "English");
    // Seeded from the shipped file, not merely created by recording the language.
    EXPECT_EQ(readProfileString(settings, "String", "Chinese_Chinese"), "中文");
    // Nothing is written where it does not belong.
    for (const auto& [where, path] : settingsPaths) {
        if (where == c.settings) continue;
        if (where == SettingsIn::StartFolder && !startSettingsBefore.empty()) {
            EXPECT_EQ(readFile(path), startSettingsBefore) << "a settings file not the program's was written";
        } else {
            EXPECT_FALSE(std::filesystem::exists(path)) << path;
        }
    }

    const bool installed = c.texts == TextsFrom::InstalledEnglish || c.texts == TextsFrom::InstalledChinese;
    EXPECT_EQ(canonical(report["languages"]),
              canonical(installed ? install_.path(dataSubdir() + "/Language") : start + "/Language"));

    if (c.texts == TextsFrom::BuiltIn) {
        EXPECT_EQ(report["caption"], "LiftdeskV1.0");
        EXPECT_EQ(report["1005"], "打开");
        EXPECT_EQ(report["1016"], "");  // option lists are emptied when no language file is found
    } else {
        const std::string language = installed ? installedLanguage(chinese ? "Chinese" : "English")
                                               : start + "/Language/English.ini";
        EXPECT_EQ(report["caption"], readProfileString(language, "String", "IDD102_Title"));
        EXPECT_EQ(report["1005"], readProfileString(language, "String", "IDD102_1005"));
        EXPECT_EQ(report["1155"], readProfileString(language, "String", "IDD102_1155"));
        EXPECT_EQ(report["1016"], readProfileString(language, "String", "IDD1016_ITEM1"));
        EXPECT_EQ(report["1017"], chinese ? "中文" : "English");
        if (c.texts == TextsFrom::PortableEnglish) {
            EXPECT_EQ(report["1005"], kPortableOpen);
        }
    }
    EXPECT_EQ(report["desktop-file"], kAppId);
    EXPECT_NE(("," + report["icon"] + ",").find(",128,"), std::string::npos) << report["icon"];
}

INSTANTIATE_TEST_SUITE_P(StartedFrom, InstalledProgram, ::testing::ValuesIn(kStartCases),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace liftdesk::test
