// The window's link actions on a tcp:// port name, against a loopback listener standing in for a
// network converter: requests and answers through the receive worker, the converter hanging up,
// opening again, and a failed connect.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "effect_sink.h"
#include "cli/line_error_text.h"
#include "window/link_controller.h"
#include "tests/support/loopback_listener.h"
#include "window/port_rows.h"

namespace liftdesk {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::LoopbackListener;

std::string lookupForTest(const std::string& key, int capacity) { return key + "@" + std::to_string(capacity); }
Bytes bytesOf(const FrameBytes& frame) { return {frame.begin(), frame.end()}; }

const ResponseFrame kFloor123OfPort12 = ResponseFrame::create(CMD_FLOOR_QUERY, 0x12, 0x30, 0xFF, 0xF1, 0x23);
const ResponseFrame kFloorSetAck = ResponseFrame::create(CMD_FLOOR_SET, 3);

class LinkControllerTcpTest : public testing::Test {
protected:
    LinkControllerTcpTest()
        : link_(lookupForTest, mode_,
                LinkCallbacks{sink_.poster(), [this](const std::string& t) { notices_.push_back(t); },
                              [this](const std::string& t) { statusTexts_.push_back(t); }, [](int) {}, {}, {}, {}}) {}

    void SetUp() override { ASSERT_TRUE(listener_.ok()); }

    // The speed box means nothing to a converter: even one that names no speed opens.
    void open(const std::string& speedText = "") {
        link_.openAction(listener_.name(), speedText);
        ASSERT_TRUE(link_.isOpen()) << lineErrorText(link_.lastOpenError());
        ASSERT_TRUE(listener_.accept());
    }

    LoopbackListener listener_;
    ExtensionMode mode_{false};
    test::EffectSink sink_;
    std::vector<std::string> notices_;
    std::vector<std::string> statusTexts_;
    LinkController link_;
};

// The status line names the converter by its address; the language text's {address} is filled in.
TEST(LinkControllerTcpStatus, TheStatusLineSaysWhereItIsConnected) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.ok());
    ExtensionMode mode{false};  // std::atomic starts without a value unless given one
    std::vector<std::string> statusTexts;
    const TextLookup lookup = [](const std::string& key, int) {
        return key == "IDD_STATUS_CONNECTED" ? std::string("Connected to {address}.") : key;
    };
    LinkController link(lookup, mode,
                        LinkCallbacks{{}, {}, [&](const std::string& t) { statusTexts.push_back(t); }, [](int) {}, {}, {}, {}});
    link.openAction(listener.name(), "");
    ASSERT_TRUE(link.isOpen());
    ASSERT_FALSE(statusTexts.empty());
    EXPECT_EQ(statusTexts.back(), "Connected to 127.0.0.1:" + std::to_string(listener.port()) + ".");
    link.closeAction();
    EXPECT_EQ(statusTexts.back(), "IDD_STATUS3");
}

TEST_F(LinkControllerTcpTest, SetAndQueryMakeTheRoundTripWhateverTheSpeedBoxSays) {
    for (const char* speedText : {"", "0", "abc"}) {
        SCOPED_TRACE(speedText);
        const std::size_t before = sink_.effects().size();
        open(speedText);
        EXPECT_EQ(link_.status(), LinkStatus::Opened);
        EXPECT_TRUE(link_.line()->description().network);

        link_.sendRequest(UnitOperation::setFloor(3, {}), [](int port) { return port == 3 ? std::string("123") : std::string(); });
        EXPECT_EQ(listener_.receive(8), (Bytes{0x82, 0x01, 0x03, 0xBF, 0xFF, 0xF1, 0x23, 0xDA}));
        ASSERT_TRUE(listener_.send(bytesOf(kFloorSetAck.bytes)));
        EXPECT_EQ(sink_.waitFor(before + 1).size(), before + 1);

        link_.sendRequest(UnitOperation::getFloor(12));
        EXPECT_EQ(listener_.receive(8), bytesOf(RequestFrame::create(CMD_FLOOR_QUERY, 0x12).bytes));
        ASSERT_TRUE(listener_.send(bytesOf(kFloor123OfPort12.bytes)));
        const WindowEffects effects = sink_.waitFor(before + 2);
        ASSERT_EQ(effects.size(), before + 2);
        EXPECT_EQ(effects.back(), WindowEffect::setText(portRow(12).floorBox, "123"));
        EXPECT_TRUE(notices_.empty());

        link_.closeAction();
        EXPECT_TRUE(listener_.clientClosed());
    }
}

// The worker sleeps on the socket as on a serial port: an idle connection wakes it never.
TEST_F(LinkControllerTcpTest, AnIdleConnectionCostsNoWakeUps) {
    open("9600");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_NE(link_.worker(), nullptr);
    EXPECT_EQ(link_.worker()->wakeups(), 0u);
}

// The converter closing the connection is the same as an unplugged adapter: LinkLost after the
// last answer, the link closes as Close would, and Open works again.
TEST_F(LinkControllerTcpTest, TheConverterHangingUpIsLinkLostAndOpenWorksAgain) {
    open();
    link_.sendRequest(UnitOperation::getFloor(12));
    ASSERT_EQ(listener_.receive(8).size(), 8u);
    ASSERT_TRUE(listener_.send(bytesOf(kFloor123OfPort12.bytes)));
    listener_.hangUp();

    const WindowEffects effects = sink_.waitFor(2);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0], WindowEffect::setText(portRow(12).floorBox, "123"));
    EXPECT_EQ(effects[1].kind, WindowEffect::Kind::LinkLost);
    EXPECT_NE(effects[1].text.find(listener_.name()), std::string::npos) << effects[1].text;
    ASSERT_TRUE(test::eventually([&] { return link_.worker()->deviceLost(); }));

    link_.handleLinkLost();
    EXPECT_FALSE(link_.isOpen());
    EXPECT_EQ(link_.status(), LinkStatus::Lost);

    open();
    link_.sendRequest(UnitOperation::getFloor(12));
    EXPECT_EQ(listener_.receive(8), bytesOf(RequestFrame::create(CMD_FLOOR_QUERY, 0x12).bytes));
}

TEST_F(LinkControllerTcpTest, AConnectionRefusedIsAFailedOpenWithItsReason) {
    std::string name;
    {
        LoopbackListener gone;
        name = gone.name();
    }
    link_.openAction(name, "9600");
    EXPECT_FALSE(link_.isOpen());
    EXPECT_EQ(link_.worker(), nullptr);
    EXPECT_EQ(link_.status(), LinkStatus::OpenFailed);
    EXPECT_NE(lineErrorText(link_.lastOpenError()).find("refused the connection"), std::string::npos) << lineErrorText(link_.lastOpenError());

    link_.openAction("tcp://127.0.0.1", "9600");
    EXPECT_FALSE(link_.isOpen());
    EXPECT_NE(lineErrorText(link_.lastOpenError()).find("the port is missing"), std::string::npos) << lineErrorText(link_.lastOpenError());
}

}  // namespace
}  // namespace liftdesk
