// The installed tree: every file where the desktop and the program look for it, and the desktop
// entry and AppStream metadata accepted by the validators the distributions use.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "files/ini_file.h"
#include "tests/support/scratch_dir.h"
#include "tests/install/installed_layout.h"
#include "tests/support/child_process.h"
#include "tests/install/staged_install.h"

namespace liftdesk::test {
namespace {

class InstalledFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(install_.ok()) << install_.result().describe(); }
    StagedInstall install_;
};

TEST_F(InstalledFiles, EveryFileIsInstalledUnderThePrefixAsShipped) {
    for (const InstalledFile& file : expectedInstalledFiles()) {
        const std::string path = install_.path(file.relative);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0) << file.relative << " is missing";
        if (file.source.empty()) {
            EXPECT_TRUE(info.st_mode & S_IXOTH) << file.relative << " cannot be run by every user";
        } else {
            EXPECT_EQ(readFile(path), readFile(file.source)) << file.relative;
            EXPECT_TRUE(info.st_mode & S_IROTH) << file.relative << " cannot be read by every user";
        }
    }
}

// The desktop entry must start the installed program and name the installed icon and the id that
// the program gives itself (checked in installed_program_test.cpp); the metadata must launch it.
TEST_F(InstalledFiles, DesktopEntryStartsTheProgramWithTheInstalledIcon) {
    const std::string entry = install_.path(desktopEntry());
    const std::string exec = readProfileString(entry, "Desktop Entry", "Exec");
    const std::string program = exec.substr(0, exec.find(' '));
    EXPECT_TRUE(std::filesystem::exists(install_.path(std::string(kBinDir) + "/" + program))) << exec;
    EXPECT_EQ(readProfileString(entry, "Desktop Entry", "Icon"), kAppId);
    EXPECT_TRUE(std::filesystem::exists(install_.path(scalableIcon())));
    const std::string launchable =
        std::string("<launchable type=\"desktop-id\">") + kAppId + ".desktop</launchable>";
    EXPECT_NE(readFile(install_.path(metainfo())).find(launchable), std::string::npos);
}

struct ValidatorCase {
    const char* name;
    const char* tool;
    std::vector<std::string> arguments;  // before the file
    std::string (*file)();
    std::string breakFrom, breakTo;      // a change that must make the file fail; empty: as installed
};

// Names the row in test output instead of its bytes.
void PrintTo(const ValidatorCase& c, std::ostream* os) { *os << c.name; }

// Each validator also gets a broken copy, so that a validator that accepts anything is noticed.
const ValidatorCase kValidatorCases[] = {
    {"DesktopEntry", "desktop-file-validate", {}, desktopEntry, "", ""},
    {"DesktopEntryWithoutType", "desktop-file-validate", {}, desktopEntry, "Type=Application\n", ""},
    {"Metainfo", "appstreamcli", {"validate", "--no-net", "--strict"}, metainfo, "", ""},
    {"MetainfoWithoutSummary", "appstreamcli", {"validate", "--no-net", "--strict"}, metainfo, "<summary>",
     "<summary_>"},
};

class InstalledFileValidation : public InstalledFiles, public ::testing::WithParamInterface<ValidatorCase> {};

TEST_P(InstalledFileValidation, PassesTheDistributionValidatorOnlyAsInstalled) {
    const ValidatorCase& c = GetParam();
    const std::string tool = findProgram(c.tool);
    if (tool.empty()) GTEST_SKIP() << c.tool << " is not installed (Debian package: see BASE_PKGS in the Makefile)";
    std::string file = install_.path(c.file());
    const bool broken = !c.breakFrom.empty();
    ScratchDir scratch;
    if (broken) {
        std::string text = readFile(file);
        const auto at = text.find(c.breakFrom);
        ASSERT_NE(at, std::string::npos) << c.breakFrom;
        text.replace(at, c.breakFrom.size(), c.breakTo);
        file = scratch.write(std::filesystem::path(file).filename().string(), text);
    }
    std::vector<std::string> argv{tool};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    argv.push_back(file);
    const ProgramResult run = runProgram({argv, "", {}});
    if (broken) {
        EXPECT_NE(run.status, 0) << run.describe();
    } else {
        EXPECT_EQ(run.status, 0) << run.describe();
        // desktop-file-validate passes with warnings; they are faults to fix all the same.
        EXPECT_EQ(run.out.find("warning:"), std::string::npos) << run.describe();
        EXPECT_EQ(run.err.find("warning:"), std::string::npos) << run.describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Validators, InstalledFileValidation, ::testing::ValuesIn(kValidatorCases),
                         [](const ::testing::TestParamInfo<ValidatorCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace liftdesk::test
