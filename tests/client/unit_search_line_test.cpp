// A terminal in use (the controlling terminal of some session, as /proc shows it) is told apart
// from a free device; the search's opener fails as Open does for a port it cannot open.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "client/unit_search_line.h"
#include "transport/device_diagnosis.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk {
namespace {

// /dev/null is character device 1:3; a process's tty_nr packs it as (1 << 8) | 3.
constexpr const char* kNullTtyNr = "259";

TEST(SessionTerminal, IsAnyProcesssControllingTerminal) {
    const struct {
        const char* name;
        std::string stat;  // /proc/PID/stat of the one process
        bool inUse;
    } rows[] = {
        {"its terminal", std::string("42 (sh) S 1 42 42 ") + kNullTtyNr + " 42 4194560", true},
        {"a name with blanks and parentheses", std::string("42 (a) (b) c) S 1 42 42 ") + kNullTtyNr + " 42 0", true},
        {"no terminal", "42 (daemon) S 1 42 42 0 -1 0", false},
        {"another terminal", "42 (sh) S 1 42 42 34816 42 0", false},
        {"unreadable", "42 (sh", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::ScratchDir proc;
        ASSERT_TRUE(proc.ok());
        proc.write("42/stat", row.stat + "\n");
        proc.write("self/stat", "not a process folder");
        EXPECT_EQ(isSessionTerminalUnder(proc.path(), "/dev/null"), row.inUse);
    }
    test::ScratchDir proc;
    proc.write("42/stat", std::string("42 (sh) S 1 42 42 ") + kNullTtyNr + " 42 0\n");
    EXPECT_FALSE(isSessionTerminalUnder(proc.path(), proc.file("42/stat"))) << "a file is no terminal";
}

TEST(SearchLineOpener, FailsAsOpenDoesForAPortItCannotOpen) {
    const SearchLineOpener open = searchLineOpener();
    const Result<SearchLine> missing = open("/dev/liftdesk-no-such-port", 9600);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, ErrorCode::NoSuchDevice);
    const Result<SearchLine> badName = open("tcp://nowhere", 9600);
    ASSERT_FALSE(badName.ok());
    EXPECT_EQ(badName.error().code, ErrorCode::BadAddress);
}

// The search's opener skips the system console and leaves anything that is no serial port with
// "not a serial port" rather than "a terminal"; two names of one device are one port.
TEST(SearchLineOpener, TellsTheConsoleAndNonPortsApart) {
    const SearchLineOpener open = searchLineOpener();
    struct stat console {};
    if (::stat("/dev/console", &console) == 0 && S_ISCHR(console.st_mode)) {
        const Result<SearchLine> refused = open("/dev/console", 9600);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().code, ErrorCode::NotSerial);
        EXPECT_EQ(refused.error().detail, kSkippedConsole);
    }
    for (const char* device : {"/dev/null", "/dev/zero", "/dev/ptmx"}) {
        const Result<SearchLine> refused = open(device, 9600);
        ASSERT_FALSE(refused.ok()) << device;
        EXPECT_EQ(refused.error().code, ErrorCode::NotSerial) << device;
        EXPECT_EQ(refused.error().detail, "") << device;
    }
    EXPECT_TRUE(isSystemConsole(makedev(5, 1)));
    EXPECT_TRUE(isSystemConsole(makedev(4, 0)));
    // The kernel console's own device, as sysfs names it ("console=ttyS0"), under any name.
    test::ScratchDir sys;
    ASSERT_TRUE(sys.ok());
    sys.write("class/tty/console/active", "tty0 null\n");
    EXPECT_TRUE(isSystemConsole(makedev(1, 3), sys.path()));
    sys.write("class/tty/console/active", "tty0\n");
    EXPECT_FALSE(isSystemConsole(makedev(1, 3), sys.path()));
    EXPECT_TRUE(isVirtualTerminal(makedev(4, 1)));
    EXPECT_FALSE(isVirtualTerminal(makedev(4, 64)));

    test::ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    ASSERT_EQ(::symlink("/dev/null", dir.file("alias").c_str()), 0);
    const SearchPortIdentity identity = searchPortIdentity();
    EXPECT_EQ(identity(dir.file("alias")), identity("/dev/null"));
    EXPECT_EQ(identity("null"), identity("/dev/null"));
    EXPECT_NE(identity("/dev/zero"), identity("/dev/null"));
    EXPECT_EQ(identity("tcp://10.0.0.5:4001"), "tcp://10.0.0.5:4001");
}

}  // namespace
}  // namespace liftdesk
