// The Debian package built by CPack from this build: it holds every installed file under /usr, and
// its dependencies are computed from the programs' libraries.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scratch_dir.h"
#include "tests/install/installed_layout.h"
#include "tests/support/child_process.h"

namespace liftdesk::test {
namespace {

TEST(DebianPackage, HoldsEveryInstalledFileAndComputedDependencies) {
    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"})
        if (findProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed (Debian package dpkg-dev)";
    ScratchDir out;
    ASSERT_FALSE(out.path().empty());
    // -B keeps the package and CPack's staging out of the build tree.
    const ProgramResult cpack = runProgram(
        {{LIFTDESK_CPACK, "-G", "DEB", "-B", out.path(), "--config", LIFTDESK_BUILD_DIR "/CPackConfig.cmake"}, "", {}});
    ASSERT_EQ(cpack.status, 0) << cpack.describe();
    std::string package;
    for (const auto& entry : std::filesystem::directory_iterator(out.path()))
        if (entry.path().extension() == ".deb") package = entry.path().string();
    ASSERT_FALSE(package.empty()) << cpack.describe();

    const std::string dpkgDeb = findProgram("dpkg-deb");
    const ProgramResult contents = runProgram({{dpkgDeb, "--contents", package}, "", {}});
    ASSERT_EQ(contents.status, 0) << contents.describe();
    for (const InstalledFile& file : expectedInstalledFiles())
        EXPECT_NE(contents.out.find(" ./usr/" + file.relative + "\n"), std::string::npos)
            << file.relative << " is not in the package:\n" << contents.out;

    const ProgramResult fields = runProgram({{dpkgDeb, "--field", package, "Package", "Depends"}, "", {}});
    ASSERT_EQ(fields.status, 0) << fields.describe();
    EXPECT_NE(fields.out.find("Package: liftdesk\n"), std::string::npos) << fields.out;
    // From the libraries the programs link (computed), and the Qt platform plugins, which are
    // loaded at run time and so invisible to that computation.
    for (const char* dependency : {"libc6", "libstdc++6", "libqt6widgets6", "qt6-qpa-plugins"})
        EXPECT_NE(fields.out.find(dependency), std::string::npos) << dependency << " missing in\n" << fields.out;
    // The port list's scan is the core's own (link/serial_port_list.h): no Qt library for it.
    EXPECT_EQ(fields.out.find("serialport"), std::string::npos) << fields.out;
}

}  // namespace
}  // namespace liftdesk::test
