#include <gtest/gtest.h>

#include <sys/sysmacros.h>

#include <string>

#include "transport/device_diagnosis.h"

namespace liftdesk {
namespace {

TEST(DevicePath, BareNamesAreLookedForUnderDev) {
    const struct {
        const char* typed;
        const char* path;
    } cases[] = {
        {"ttyUSB0", "/dev/ttyUSB0"},
        {"ttyS10", "/dev/ttyS10"},
        {"com1", "/dev/com1"},  // the window's default finds nothing, and says so
        {"/dev/ttyACM0", "/dev/ttyACM0"},
        {"/dev/serial/by-id/usb-FTDI-if00", "/dev/serial/by-id/usb-FTDI-if00"},
        {"./ttyLocal", "./ttyLocal"},
    };
    for (const auto& c : cases) EXPECT_EQ(devicePath(c.typed), c.path) << c.typed;
}

TEST(DeviceDiagnosis, NamesTheOwningGroupAndNoHolderOfAMissingDevice) {
    EXPECT_EQ(deviceGroup("/dev/null"), "root");
    EXPECT_EQ(deviceGroup("/dev/liftdesk-no-such-port"), "");
    EXPECT_EQ(deviceHolder("/dev/liftdesk-no-such-port"), "");
}

// The lock's holder is read from /proc/locks: device numbers in hex, the inode in decimal; requests
// still waiting for a lock ("->") hold nothing.
TEST(DeviceDiagnosis, FindsTheHolderOfALockOnTheDevice) {
    const dev_t devpts = makedev(0, 0x19);
    const std::string locks =
        "1: POSIX  ADVISORY  WRITE 9968 fe:00:10953654 0 0\n"
        "2: FLOCK  ADVISORY  WRITE 4711 00:19:7 0 EOF\n"
        "2: -> FLOCK  ADVISORY  WRITE 5000 00:19:8 0 EOF\n"
        "3: FLOCK  ADVISORY  WRITE 4242 00:1a:8 0 EOF\n";
    const struct {
        const char* name;
        dev_t fileSystem;
        ino_t inode;
        long pid;
    } rows[] = {
        {"held", devpts, 7, 4711},
        {"only waited for", devpts, 8, 0},
        {"same inode on another file system", makedev(0, 0x1a), 7, 0},
        {"other file system", makedev(0, 0x1a), 8, 4242},
        {"large numbers", makedev(0xfe, 0), 10953654, 9968},
        {"unlisted", devpts, 9, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(lockHolderPid(locks, row.fileSystem, row.inode), row.pid);
    }
    EXPECT_EQ(lockHolderPid("", devpts, 7), 0);
    EXPECT_EQ(lockHolderPid("garbage\n1: FLOCK\n", devpts, 7), 0);
}

}  // namespace
}  // namespace liftdesk
