#include <gtest/gtest.h>

#include "files/ini_file.h"
#include "tests/support/scratch_dir.h"
#include "window/recent_ports.h"

namespace liftdesk {
namespace {

using Names = std::vector<std::string>;

TEST(RecentPorts, TheNewestComesFirstOnceAndTheOldestBeyondFiveGoes) {
    const struct {
        Names before;
        const char* opened;
        Names after;
    } cases[] = {
        {{}, "tcp://a:1", {"tcp://a:1"}},
        {{"tcp://a:1", "tcp://b:2"}, "tcp://b:2", {"tcp://b:2", "tcp://a:1"}},
        {{"tcp://a:1", "tcp://b:2", "tcp://c:3", "tcp://d:4", "tcp://e:5"}, "tcp://f:6",
         {"tcp://f:6", "tcp://a:1", "tcp://b:2", "tcp://c:3", "tcp://d:4"}},
        {{"tcp://a:1"}, "TCP://a:1", {"TCP://a:1", "tcp://a:1"}},  // as written: the user's spelling is kept
    };
    for (const auto& c : cases) EXPECT_EQ(withRecentPort(c.before, c.opened), c.after) << c.opened;
}

TEST(RecentPorts, AreKeptInTheSettingsFileBesideItsOtherSettings) {
    test::ScratchDir dir;
    const std::string settings = dir.write("setting.ini", "[Setting]\nLanguage=Chinese\n");
    EXPECT_TRUE(readRecentPorts(settings).empty());
    ASSERT_TRUE(writeRecentPorts(settings, {"tcp://a:1", "tcp://[::1]:4001"}));
    EXPECT_EQ(readRecentPorts(settings), (Names{"tcp://a:1", "tcp://[::1]:4001"}));
    EXPECT_EQ(readProfileString(settings, "Setting", "Language"), "Chinese");
    // A shorter list leaves no older name behind.
    ASSERT_TRUE(writeRecentPorts(settings, {"tcp://c:3"}));
    EXPECT_EQ(readRecentPorts(settings), Names{"tcp://c:3"});
    // A settings file that cannot be read as a whole is left as it is.
    const std::string binary = dir.write("bad.ini", std::string("\xff\xfe\x00\x01[Setting]", 13));
    EXPECT_FALSE(writeRecentPorts(binary, {"tcp://a:1"}));
    EXPECT_TRUE(readRecentPorts(binary).empty());
}

}  // namespace
}  // namespace liftdesk
