// The Debian packages built by CPack from this build: liftdesk-tools (liftctl, liftdesk-sim, no Qt)
// and liftdesk (the window), which depends on it. Each is unpacked into a scratch root (dpkg -x):
// its files are exactly its share of the install, its programs stripped, its dependencies computed
// from the programs' libraries. Skipped where dpkg-deb is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "tests/install/installed_layout.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk::test {
namespace {

struct Package {
    std::string file;
    std::set<std::string> files;  // regular files, relative to the root ("usr/bin/liftctl")
    std::string fields;           // dpkg-deb --field
};

class DebianPackages : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"})
            if (findProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed (Debian package dpkg-dev)";
        ASSERT_FALSE(out_.path().empty());
        // -B keeps the packages and CPack's staging out of the build tree.
        const ProgramResult cpack = runProgram(
            {{LIFTDESK_CPACK, "-G", "DEB", "-B", out_.path(), "--config", LIFTDESK_BUILD_DIR "/CPackConfig.cmake"}, "", {}});
        ASSERT_EQ(cpack.status, 0) << cpack.describe();
        const std::string dpkgDeb = findProgram("dpkg-deb");
        for (const auto& entry : std::filesystem::directory_iterator(out_.path())) {
            if (entry.path().extension() != ".deb") continue;
            Package p;
            p.file = entry.path().string();
            const ProgramResult fields =
                runProgram({{dpkgDeb, "--field", p.file, "Package", "Version", "Depends", "Description"}, "", {}});
            ASSERT_EQ(fields.status, 0) << fields.describe();
            p.fields = fields.out;
            const std::string root = out_.file(entry.path().stem().string() + ".root");
            const ProgramResult unpacked = runProgram({{dpkgDeb, "-x", p.file, root}, "", {}});
            ASSERT_EQ(unpacked.status, 0) << unpacked.describe();
            for (const auto& file : std::filesystem::recursive_directory_iterator(root))
                if (file.is_regular_file()) p.files.insert(std::filesystem::relative(file.path(), root).string());
            const std::string name = fields.out.substr(9, fields.out.find('\n') - 9);  // "Package: NAME"
            roots_[name] = root;
            packages_[name] = p;
        }
        ASSERT_EQ(packages_.size(), 2u) << cpack.describe();
    }

    ScratchDir out_;
    std::map<std::string, Package> packages_;
    std::map<std::string, std::string> roots_;
};

TEST_F(DebianPackages, EachHoldsItsShareOfTheInstallAndNothingElse) {
    std::map<std::string, std::set<std::string>> expected;
    for (const InstalledFile& file : expectedInstalledFiles()) expected[file.package].insert("usr/" + file.relative);
    for (const char* name : {kToolsPackage, kWindowPackage}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(packages_.count(name), 1u);
        EXPECT_EQ(packages_[name].files, expected[name]);
    }
}

TEST_F(DebianPackages, TheWindowDependsOnTheToolsWhichNeedNoQt) {
    const std::string& tools = packages_[kToolsPackage].fields;
    const std::string& window = packages_[kWindowPackage].fields;
    EXPECT_NE(tools.find("Version: " LIFTDESK_VERSION "\n"), std::string::npos) << tools;
    for (const char* dependency : {"libc6", "libstdc++6"}) EXPECT_NE(tools.find(dependency), std::string::npos) << tools;
    EXPECT_EQ(tools.find("qt6"), std::string::npos) << tools;
    // Computed from the window's libraries, the tools of the same version, and the Qt platform
    // plugins, which are loaded at run time and so invisible to that computation.
    for (const std::string& dependency :
         {std::string("libqt6widgets6"), std::string("qt6-qpa-plugins"), std::string("liftdesk-tools (= " LIFTDESK_VERSION ")")})
        EXPECT_NE(window.find(dependency), std::string::npos) << dependency << " missing in\n" << window;
    // The port list's scan is the core's own (link/serial_port_list.h): no Qt library for it.
    EXPECT_EQ(window.find("serialport"), std::string::npos) << window;
    // An extended description below the one-line synopsis.
    for (const std::string* fields : {&tools, &window})
        EXPECT_NE(fields->find("Description: ") , std::string::npos) << *fields;
    for (const std::string* fields : {&tools, &window}) {
        const std::size_t at = fields->find("Description: ");
        const std::size_t synopsisEnd = fields->find('\n', at);
        EXPECT_GT(fields->size(), synopsisEnd + 200) << "no extended description in\n" << *fields;
    }
}

TEST_F(DebianPackages, ProgramsAreStripped) {
    for (const auto& [name, root] : roots_)
        for (const char* program : {"liftdesk", "liftctl", "liftdesk-sim"}) {
            const std::string path = root + "/usr/bin/" + program;
            if (!std::filesystem::exists(path)) continue;
            // A symbol table's section is named in the section name table; a stripped program has none.
            EXPECT_EQ(readFile(path).find(".symtab"), std::string::npos) << program << " in " << name;
        }
}

}  // namespace
}  // namespace liftdesk::test
