#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

#include "tests/support/scratch_dir.h"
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

// A group is named only where joining it would help: it may read and write the device, and it is
// not root's.
TEST(DeviceDiagnosis, NamesAGroupOnlyWhereJoiningItGivesAccess) {
    EXPECT_EQ(deviceGroup("/dev/null"), "");  // root's group
    EXPECT_EQ(deviceGroup("/dev/liftdesk-no-such-port"), "");
    EXPECT_EQ(deviceHolder("/dev/liftdesk-no-such-port"), "");

    const group* dialout = getgrnam("dialout");
    if (!dialout || geteuid() != 0) GTEST_SKIP() << "needs the group dialout and root rights to give a file to it";
    test::ScratchDir dir;
    const std::string device = dir.write("ttyFAKE", "");
    ASSERT_EQ(chown(device.c_str(), static_cast<uid_t>(-1), dialout->gr_gid), 0);
    const struct {
        mode_t mode;
        const char* group;
    } rows[] = {{0660, "dialout"}, {0620, ""}, {0640, ""}, {0600, ""}, {0666, "dialout"}};
    for (const auto& row : rows) {
        ASSERT_EQ(chmod(device.c_str(), row.mode), 0);
        EXPECT_EQ(deviceGroup(device), row.group) << std::oct << row.mode;
    }
}

// The rule an administrator installs names the device by its kernel name, links followed.
TEST(DeviceDiagnosis, AUdevRuleNamesTheDeviceByItsKernelName) {
    test::ScratchDir dir;
    const std::string device = dir.write("ttyUSB9", "");
    const std::string link = dir.file("by-id-link");
    ASSERT_EQ(symlink(device.c_str(), link.c_str()), 0);
    const std::string rule = "SUBSYSTEM==\"tty\", KERNEL==\"ttyUSB9\", GROUP=\"dialout\", MODE=\"0660\"";
    EXPECT_EQ(udevRuleFor(device), rule);
    EXPECT_EQ(udevRuleFor(link), rule);
    EXPECT_EQ(udevRuleFor("ttyUSB9"), rule);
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
