// The help texts on Windows: Windows examples wherever the Linux texts name a device, a shell
// command, a group or a folder; on Linux the texts (and the manual pages made from them) stay.
#include <gtest/gtest.h>

#include "base/help_examples.h"
#include "cli/help_text.h"

namespace liftdesk {
namespace {

// What only Linux has; none of it may show on Windows.
const char* const kLinuxOnly[] = {"/dev/", "ttyUSB", "ttyS", "export ", "dialout", "usermod", "/tmp/", "XDG", "~/"};

TEST(WindowsHelp, EveryLiftctlTopicShowsWindowsExamplesOnly) {
    std::vector<std::string> topics = helpTopics();
    topics.emplace_back("");  // the overview
    for (const std::string& topic : topics) {
        const std::string text = windowsHelpText(helpText(topic));
        for (const char* linuxOnly : kLinuxOnly) EXPECT_EQ(text.find(linuxOnly), std::string::npos) << topic << ": " << linuxOnly;
    }
    const std::string overview = windowsHelpText(helpText(""));
    EXPECT_NE(overview.find("  set LIFTDESK_PORT=COM3\n"), std::string::npos);
    EXPECT_NE(overview.find("liftctl --port COM4 apply unit-a.ini"), std::string::npos);
    EXPECT_NE(windowsHelpText(helpText("ports")).find("  COM3  USB-SERIAL CH340 (COM3)"), std::string::npos);
}

TEST(WindowsHelp, TextsWithoutLinuxExamplesStayAsTheyAre) {
    for (const char* text : {"", "liftctl --port tcp://127.0.0.1:4001 dump", "liftctl --port COM3 get floor 12\n"})
        EXPECT_EQ(windowsHelpText(text), text);
}

TEST(WindowsHelp, IsThisSystemsHelpOnWindowsOnly) {
#ifdef _WIN32
    EXPECT_EQ(helpText(""), windowsHelpText(helpText("")));
#else
    EXPECT_NE(helpText("").find("export LIFTDESK_PORT=/dev/ttyUSB0"), std::string::npos);
#endif
}

}  // namespace
}  // namespace liftdesk
