/*
 * Checks how a typed port name becomes a device path, what is reported of a device's group and
 * holder, and which text key each link status selects.
 */
#include <gtest/gtest.h>

#include <string>

#include "link/device_diagnosis.h"
#include "link/link_status.h"

namespace liftdesk {
namespace {

// A name containing a slash comes back unchanged, even a relative one.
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

// /dev/null needs no serial hardware, and a missing path must give empty strings.
TEST(DeviceDiagnosis, NamesTheOwningGroupAndNoHolderOfAMissingDevice) {
    EXPECT_EQ(deviceGroup("/dev/null"), "root");
    EXPECT_EQ(deviceGroup("/dev/liftdesk-no-such-port"), "");
    EXPECT_EQ(deviceHolder("/dev/liftdesk-no-such-port"), "");
}

// Nothing has no key, so its null pointer is compared directly, while EXPECT_STREQ compares the
// characters of the others.
TEST(LinkStatus, ChoosesTheStatusLineKey) {
    EXPECT_EQ(statusKey(LinkStatus::Nothing), nullptr);
    EXPECT_STREQ(statusKey(LinkStatus::Opened), "IDD_STATUS1");
    EXPECT_STREQ(statusKey(LinkStatus::OpenFailed), "IDD_STATUS2");
    EXPECT_STREQ(statusKey(LinkStatus::Closed), "IDD_STATUS3");
    EXPECT_STREQ(statusKey(LinkStatus::SendFailed), "IDD_STATUS4");
}

}  // namespace
}  // namespace liftdesk
