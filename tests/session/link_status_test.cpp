/*
 * Checks which text key the status line gets for a link status, and that the Nothing status gives
 * a null pointer instead of a key.
 */
#include <gtest/gtest.h>

#include "session/link_status.h"

namespace liftdesk {
namespace {

TEST(LinkStatus, ChoosesTheStatusLineKey) {
    EXPECT_EQ(statusKey(LinkStatus::Nothing), nullptr);
    EXPECT_STREQ(statusKey(LinkStatus::Opened), "IDD_STATUS1");
    EXPECT_STREQ(statusKey(LinkStatus::OpenFailed), "IDD_STATUS2");
    EXPECT_STREQ(statusKey(LinkStatus::Closed), "IDD_STATUS3");
    EXPECT_STREQ(statusKey(LinkStatus::SendFailed), "IDD_STATUS4");
}

}  // namespace
}  // namespace liftdesk
