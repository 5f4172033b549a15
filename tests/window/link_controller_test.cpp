#include <gtest/gtest.h>

#include <termios.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "effect_sink.h"
#include "cli/line_failure_text.h"
#include "window/link_controller.h"
#include "tests/support/process_census.h"
#include "window/port_rows.h"
#include "window/setting_rows.h"
#include "tests/support/pty_pair.h"

namespace liftdesk {
namespace {

using test::Bytes;
using test::bytesOf;
using test::eventually;
using test::PtyPair;

// Texts come back as "KEY@capacity", so each test sees which key was looked up and how.
std::string lookupForTest(const std::string& key, int capacity) { return key + "@" + std::to_string(capacity); }

class LinkControllerTest : public ::testing::Test {
protected:
    LinkControllerTest()
        : link_(lookupForTest, mode_,
                LinkCallbacks{sink_.poster(), [this](const std::string& t) { notices_.push_back(t); },
                              [this](const std::string& t) { statusTexts_.push_back(t); },
                              [this](int ms) { pauses_.push_back(ms); }, {}, {}, {}}) {}

    void SetUp() override {
        if (!pty_.ok()) GTEST_SKIP() << "no pseudo-terminal available here";
    }

    void open() {
        link_.openAction(pty_.path(), "9600");
        ASSERT_TRUE(link_.isOpen()) << lineFailureText(link_.lastOpenError());
    }

    // Waits until the worker has logged `count` bytes in all since the monitor was last cleared.
    bool logged(std::size_t count) {
        return eventually([&] { return link_.monitor().hexLog().size() >= 3 * count; });
    }

    PtyPair pty_;
    ExtensionMode mode_{false};
    test::EffectSink sink_;
    std::vector<std::string> notices_;
    std::vector<std::string> statusTexts_;
    std::vector<int> pauses_;
    LinkController link_;
};

const ResponseFrame kFloor123OfPort12 = ResponseFrame::create(CMD_FLOOR_QUERY, 0x12, 0x30, 0xFF, 0xF1, 0x23);
const ResponseFrame kFloorSetAck = ResponseFrame::create(CMD_FLOOR_SET, 3);
const WindowEffect kFloor123Shown = WindowEffect::setText(portRow(12).floorBox, "123");
const WindowEffect kFloorSetNotice = WindowEffect::notice("IDD_MESSAGE7@99");

TEST_F(LinkControllerTest, OpenShowsTheStatusAndAnOpenLinkIgnoresOpen) {
    EXPECT_EQ(link_.status(), LinkStatus::Nothing);
    open();
    EXPECT_EQ(link_.status(), LinkStatus::Opened);
    EXPECT_EQ(statusTexts_, std::vector<std::string>{"IDD_STATUS_CONNECTED_PORT@999"});
    EXPECT_EQ(pauses_, (std::vector<int>{100, 100}));
    const ReceiveWorker* worker = link_.worker();
    ASSERT_NE(worker, nullptr);

    link_.openAction(pty_.path(), "19200");
    EXPECT_EQ(link_.worker(), worker);
    EXPECT_EQ(link_.line()->speed(), 9600);
    EXPECT_EQ(statusTexts_.size(), 1u);
    EXPECT_EQ(pauses_, (std::vector<int>{100, 100, 3}));
}

TEST_F(LinkControllerTest, AFailedOpenShowsStatus2AndOpenRetries) {
    link_.openAction("liftdesk-nope", "9600");
    EXPECT_FALSE(link_.isOpen());
    EXPECT_EQ(link_.worker(), nullptr);
    EXPECT_EQ(link_.status(), LinkStatus::OpenFailed);
    EXPECT_EQ(statusTexts_, std::vector<std::string>{"IDD_STATUS2@999"});
    EXPECT_EQ(pauses_, std::vector<int>{100});
    EXPECT_NE(lineFailureText(link_.lastOpenError()).find("/dev/liftdesk-nope"), std::string::npos);

    open();
    EXPECT_EQ(link_.status(), LinkStatus::Opened);
}

// The speed box's leading decimal integer, of at most nine characters.
TEST_F(LinkControllerTest, TakesTheSpeedFromTheLeadingIntegerOfTheBox) {
    const struct {
        const char* box;
        long speed;  // 0: refused
    } cases[] = {
        {"9600", 9600},      {"19200 baud", 19200}, {" 38400", 38400}, {"0012345678", 1234567},
        {"", 0},             {"fast", 0},           {"-9600", 0},      {"0", 0},
    };
    for (const auto& c : cases) {
        link_.openAction(pty_.path(), c.box);
        EXPECT_EQ(link_.isOpen(), c.speed != 0) << c.box;
        EXPECT_EQ(link_.line()->speed(), c.speed) << c.box;
        link_.closeAction();
    }
}

// A Linux device path is often longer than nine characters; cutting
// it could name another device (/dev/ttyS10 -> /dev/ttyS1), so it is used whole.
TEST_F(LinkControllerTest, UsesTheWholePortName) {
    char dir[] = "/tmp/liftdesk-long-name-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string alias = std::string(dir) + "/ttyUSB-long-name";
    ASSERT_EQ(symlink(pty_.path().c_str(), alias.c_str()), 0);
    link_.openAction(alias, "9600");
    EXPECT_TRUE(link_.isOpen()) << lineFailureText(link_.lastOpenError());
    link_.closeAction();
    unlink(alias.c_str());
    rmdir(dir);
}

TEST_F(LinkControllerTest, CloseShowsStatus3OnceAndCloseThenOpenWorksAtOnce) {
    open();
    link_.closeAction();
    EXPECT_FALSE(link_.isOpen());
    EXPECT_EQ(link_.worker(), nullptr);
    EXPECT_EQ(link_.status(), LinkStatus::Closed);
    EXPECT_EQ(statusTexts_.back(), "IDD_STATUS3@99");
    link_.closeAction();
    EXPECT_EQ(statusTexts_.size(), 2u);

    for (int round = 0; round < 3; ++round) {
        link_.closeAction();
        open();
    }
    link_.sendRequest(UnitOperation::getFloor(12));
    EXPECT_EQ(pty_.receive(8), bytesOf(RequestFrame::create(CMD_FLOOR_QUERY, 0x12).bytes));
    ASSERT_TRUE(pty_.send(bytesOf(kFloor123OfPort12.bytes)));
    EXPECT_EQ(sink_.waitFor(1), WindowEffects{kFloor123Shown});
}

TEST_F(LinkControllerTest, ARequestAndItsAnswerMakeTheRoundTrip) {
    open();
    link_.sendRequest(UnitOperation::getFloor(12));
    EXPECT_EQ(pty_.receive(8), (Bytes{0x82, 0x02, 0x12, 0x8F, 0xFF, 0xFF, 0xFF, 0xA0}));
    ASSERT_TRUE(pty_.send(bytesOf(kFloor123OfPort12.bytes)));
    EXPECT_EQ(sink_.waitFor(1), WindowEffects{kFloor123Shown});
    EXPECT_EQ(link_.countdown().value(), InactivityCountdown::kRearmTicks);
    EXPECT_TRUE(notices_.empty());
}

TEST_F(LinkControllerTest, RefusalsShowTheirNoticeAndSendNothing) {
    // Closed: the builder refuses before the send guard is reached, and forgets delete-all.
    link_.markDeleteAll();
    link_.sendRequest(UnitOperation::deleteAll());
    EXPECT_FALSE(link_.deleteAllMarked());
    const std::uint8_t byte = 0x82;
    EXPECT_EQ(link_.sendGuard(&byte, 1), 0u);
    link_.rawSend("hello");
    EXPECT_EQ(notices_, (std::vector<std::string>{"IDD_MESSAGE5@999", "IDD_MESSAGE18@99", "IDD_MESSAGE1@999"}));

    open();
    notices_.clear();
    link_.sendRequest(UnitOperation::setFloor(3, {}), [](int) { return std::string("123456"); });
    // What a floor answer with non-decimal nibbles leaves in the box.
    link_.sendRequest(UnitOperation::setFloor(3, {}), [](int) { return std::string("FF"); });
    EXPECT_EQ(notices_, (std::vector<std::string>{"IDD_MESSAGE6@999", "IDD_MESSAGE6@999"}));
    // The first bytes the unit sees are those of the next request, not of the refused one.
    link_.sendRequest(UnitOperation::setFloor(3, {}), [](int port) { return port == 3 ? std::string("123") : std::string(); });
    EXPECT_EQ(pty_.receive(8), (Bytes{0x82, 0x01, 0x03, 0xBF, 0xFF, 0xF1, 0x23, 0xDA}));
}

// A write the line does not take within its limit: the notice and the status line say so, and
// the next request that goes through puts the status back to open.
TEST_F(LinkControllerTest, ARequestTheLineDoesNotTakeIsReported) {
    open();
    ASSERT_EQ(::tcflow(link_.line()->waitHandle(), TCOOFF), 0);
    link_.sendRequest(UnitOperation::getFloor(12));
    EXPECT_EQ(notices_, std::vector<std::string>{"IDD_MESSAGE30@999"});
    EXPECT_EQ(link_.status(), LinkStatus::SendFailed);
    EXPECT_EQ(statusTexts_.back(), "IDD_STATUS4@999");
    EXPECT_TRUE(link_.isOpen());

    ASSERT_EQ(::tcflow(link_.line()->waitHandle(), TCOON), 0);
    const std::size_t statusCount = statusTexts_.size();
    link_.sendRequest(UnitOperation::getFloor(12));
    EXPECT_EQ(pty_.receive(8), bytesOf(RequestFrame::create(CMD_FLOOR_QUERY, 0x12).bytes));
    EXPECT_EQ(notices_.size(), 1u);
    EXPECT_EQ(link_.status(), LinkStatus::Opened);
    EXPECT_EQ(statusTexts_.size(), statusCount + 1);
    EXPECT_EQ(statusTexts_.back(), "IDD_STATUS_CONNECTED_PORT@999");
}

// A write that fails outright (the device went away) is reported the same way, for a request and
// for raw data alike.
TEST_F(LinkControllerTest, AFailedWriteIsReportedForRequestsAndRawData) {
    open();
    pty_.hangUp();
    link_.sendRequest(UnitOperation::getFloor(12));
    link_.rawSend("AT");
    EXPECT_EQ(notices_, (std::vector<std::string>{"IDD_MESSAGE30@999", "IDD_MESSAGE30@999"}));
    EXPECT_EQ(link_.status(), LinkStatus::SendFailed);
    EXPECT_EQ(statusTexts_.back(), "IDD_STATUS4@999");
}

TEST_F(LinkControllerTest, DeleteAllMarksTheNextRequestOnly) {
    open();
    link_.markDeleteAll();
    link_.sendRequest(UnitOperation::deleteAll());
    link_.sendRequest(UnitOperation::getFloor(12));
    EXPECT_EQ(pty_.receive(16), (Bytes{0x82, 0x0D, 0x00, 0x0F, 0xFF, 0xFF, 0xFF, 0x19,  //
                                       0x82, 0x02, 0x12, 0x8F, 0xFF, 0xFF, 0xFF, 0xA0}));
}

TEST_F(LinkControllerTest, RawSendWritesTheTextWithoutTerminatorUpTo259Characters) {
    open();
    link_.rawSend("AT");
    EXPECT_EQ(pty_.receive(2), (Bytes{'A', 'T'}));
    link_.rawSend(std::string(300, 'z') + "!");
    link_.rawSend("#");
    Bytes expected(259, 'z');
    expected.push_back('#');
    EXPECT_EQ(pty_.receive(260), expected);
}

TEST_F(LinkControllerTest, ClearMonitorEmptiesBothLogs) {
    open();
    ASSERT_TRUE(pty_.send({'a', 'b'}));
    ASSERT_TRUE(logged(2));
    link_.clearMonitor();
    EXPECT_EQ(link_.monitor().textLog(), "");
    EXPECT_EQ(link_.monitor().hexLog(), "");
}

TEST_F(LinkControllerTest, TwoFramesInOneChunkAreBothDispatchedInOrder) {
    open();
    Bytes both = bytesOf(kFloor123OfPort12.bytes);
    const Bytes second = bytesOf(kFloorSetAck.bytes);
    both.insert(both.end(), second.begin(), second.end());
    ASSERT_TRUE(pty_.send(both));
    EXPECT_EQ(sink_.waitFor(2), (WindowEffects{kFloor123Shown, kFloorSetNotice}));
}

TEST_F(LinkControllerTest, AFrameSplitAcrossReadsIsJoined) {
    open();
    const Bytes frame = bytesOf(kFloorSetAck.bytes);
    ASSERT_TRUE(pty_.send({frame.begin(), frame.begin() + 5}));
    ASSERT_TRUE(logged(5));
    for (int i = 0; i < 39; ++i) link_.countdown().tick();  // 3.9 s of quiet: still one frame
    ASSERT_TRUE(pty_.send({frame.begin() + 5, frame.end()}));
    EXPECT_EQ(sink_.waitFor(1), WindowEffects{kFloorSetNotice});
}

// The drop happens in the wake the next bytes cause: the countdown is driven, not slept out.
TEST_F(LinkControllerTest, APartialFrameIsDroppedAfterFortyQuietTicks) {
    open();
    const Bytes frame = bytesOf(kFloorSetAck.bytes);
    ASSERT_TRUE(pty_.send({frame.begin(), frame.begin() + 5}));
    ASSERT_TRUE(logged(5));
    for (int i = 0; i < 40; ++i) link_.countdown().tick();
    ASSERT_TRUE(link_.countdown().expired());
    ASSERT_TRUE(pty_.send(frame));
    EXPECT_EQ(sink_.waitFor(1), WindowEffects{kFloorSetNotice});
}

// 63 05 FF 00 FF FF 0D 11: unlock time 1 is 60 s. The zero byte ends the text, not the rest.
TEST_F(LinkControllerTest, AZeroByteEndsTheTextLogButNotTheHexLogOrTheFrame) {
    open();
    ASSERT_TRUE(pty_.send({0x63, 0x05, 0xFF, 0x00, 0xFF, 0xFF, 0x0D, 0x11}));
    EXPECT_EQ(sink_.waitFor(1), (WindowEffects{WindowEffect::setText(resultBoxOf(CMD_UNLOCK_TIME_1), "60"),
                                               WindowEffect::valueRead(settingRow(*settingForCode(CMD_UNLOCK_TIME_1)).valueList,
                                                                       -1, "60")}));
    std::string text, hex;
    ASSERT_TRUE(link_.monitor().takeUpdate(text, hex));
    EXPECT_EQ(text, "\x63\x05\xFF");
    EXPECT_EQ(hex, "63 05 FF 00 FF FF 0D 11 ");
}

TEST_F(LinkControllerTest, APeerHangingUpClosesTheLinkAsCloseWould) {
    open();
    const std::size_t threadsOpen = test::threads();
    link_.sendRequest(UnitOperation::getFloor(12));
    ASSERT_EQ(pty_.receive(8).size(), 8u);
    ASSERT_TRUE(pty_.send(bytesOf(kFloor123OfPort12.bytes)));
    ASSERT_EQ(sink_.waitFor(1).size(), 1u);

    pty_.hangUp();
    const WindowEffects effects = sink_.waitFor(2);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0], kFloor123Shown);
    EXPECT_EQ(effects[1].kind, WindowEffect::Kind::LinkLost);
    // The worker ends by itself instead of spinning on a line that wakes it forever.
    EXPECT_TRUE(eventually([&] { return test::threads() == threadsOpen - 1; }));
    const std::uint64_t wakeups = link_.worker()->wakeups();
    EXPECT_EQ(sink_.effects().size(), 2u);
    EXPECT_EQ(link_.worker()->wakeups(), wakeups);

    // Until the window applies LinkLost, the flag still says open; then it is closed.
    EXPECT_TRUE(link_.isOpen());
    link_.handleLinkLost();
    EXPECT_FALSE(link_.isOpen());
    // The status line says the link was lost, naming the port.
    EXPECT_EQ(link_.status(), LinkStatus::Lost);
    EXPECT_EQ(statusTexts_.back(), "IDD_STATUS_LOST@999");
    link_.handleLinkLost();
    EXPECT_EQ(statusTexts_.size(), 2u);

    // The device is back (here: a new one): Open works again.
    PtyPair back;
    link_.openAction(back.path(), "9600");
    EXPECT_TRUE(link_.isOpen()) << lineFailureText(link_.lastOpenError());
}

// A LinkLost still queued when the user closed and opened another device must leave that link be.
TEST_F(LinkControllerTest, AStaleLinkLostLeavesALaterLinkOpen) {
    open();
    pty_.hangUp();
    ASSERT_EQ(sink_.waitFor(1).size(), 1u);
    link_.closeAction();
    PtyPair other;
    link_.openAction(other.path(), "9600");
    ASSERT_TRUE(link_.isOpen());
    link_.handleLinkLost();
    EXPECT_TRUE(link_.isOpen());
    EXPECT_EQ(link_.status(), LinkStatus::Opened);
}

TEST_F(LinkControllerTest, AThousandOpenCloseCyclesLeaveNothingBehind) {
    // One cycle first: a sanitizer starts a helper thread of its own with the first thread.
    link_.openAction(pty_.path(), "9600");
    link_.closeAction();
    const std::size_t descriptors = test::openDescriptors();
    const std::size_t threads = test::threads();
    for (int i = 0; i < 1000; ++i) {
        link_.openAction(pty_.path(), "9600");
        ASSERT_TRUE(link_.isOpen()) << "cycle " << i << ": " << lineFailureText(link_.lastOpenError());
        link_.closeAction();
    }
    EXPECT_EQ(test::openDescriptors(), descriptors);
    EXPECT_TRUE(eventually([&] { return test::threads() == threads; })) << test::threads() << " vs " << threads;
}

TEST_F(LinkControllerTest, TheDestructorClosesAnOpenLink) {
    const std::size_t descriptors = test::openDescriptors();
    {
        LinkController other(lookupForTest, mode_, LinkCallbacks{});
        other.openAction(pty_.path(), "9600");  // empty pause: really sleeps 200 ms
        ASSERT_TRUE(other.isOpen());
    }
    EXPECT_EQ(test::openDescriptors(), descriptors);
    open();
}

// With a thread of its own, nothing the link does waits on the caller: Open, a write the line does
// not take and Close are handed over and return at once; their outcomes arrive as tasks for the
// caller's thread, in order, and say what the plain calls say.
TEST_F(LinkControllerTest, WithItsOwnThreadOpenWritesAndCloseNeverWaitOnTheCaller) {
    std::mutex mutex;
    std::vector<std::function<void()>> outcomes;
    auto runOutcomes = [&] {
        std::vector<std::function<void()>> due;
        {
            std::lock_guard<std::mutex> lock(mutex);
            due.swap(outcomes);
        }
        for (auto& task : due) task();
        return due.size();
    };
    std::vector<std::string> notices, statusTexts;
    int openEnded = 0;
    LinkCallbacks callbacks{sink_.poster(), [&](const std::string& t) { notices.push_back(t); },
                            [&](const std::string& t) { statusTexts.push_back(t); }, [](int) {}, {},
                            [&](std::function<void()> task) {
                                std::lock_guard<std::mutex> lock(mutex);
                                outcomes.push_back(std::move(task));
                            },
                            [&] { ++openEnded; }};
    LinkController threaded(lookupForTest, mode_, std::move(callbacks));

    threaded.openAction(pty_.path(), "9600");
    EXPECT_TRUE(threaded.opening());
    EXPECT_FALSE(threaded.isOpen()) << "open only once its outcome has been taken on the caller's thread";
    threaded.settle();
    EXPECT_EQ(runOutcomes(), 2u);  // opened, then the status
    ASSERT_TRUE(threaded.isOpen()) << lineFailureText(threaded.lastOpenError());
    EXPECT_FALSE(threaded.opening());
    EXPECT_EQ(statusTexts, std::vector<std::string>{"IDD_STATUS_CONNECTED_PORT@999"});
    EXPECT_EQ(openEnded, 1);

    // The line takes no byte: the request is handed over whole and nothing is reported yet.
    ASSERT_EQ(::tcflow(threaded.line()->waitHandle(), TCOOFF), 0);
    threaded.sendRequest(UnitOperation::getFloor(12));
    EXPECT_TRUE(notices.empty());
    threaded.settle();  // the write gives up after its limit
    runOutcomes();
    EXPECT_EQ(notices, std::vector<std::string>{"IDD_MESSAGE30@999"});
    EXPECT_EQ(threaded.status(), LinkStatus::SendFailed);
    ASSERT_EQ(::tcflow(threaded.line()->waitHandle(), TCOON), 0);

    threaded.closeAction();
    EXPECT_FALSE(threaded.isOpen());
    EXPECT_EQ(statusTexts.back(), "IDD_STATUS3@99");
    threaded.settle();
    EXPECT_EQ(threaded.worker(), nullptr);
    // A failed Open tells why once it has ended.
    threaded.openAction("liftdesk-nope", "9600");
    threaded.settle();
    runOutcomes();
    EXPECT_FALSE(threaded.isOpen());
    EXPECT_EQ(threaded.status(), LinkStatus::OpenFailed);
    EXPECT_EQ(openEnded, 2);
    EXPECT_NE(lineFailureText(threaded.lastOpenError()).find("/dev/liftdesk-nope"), std::string::npos);
}

}  // namespace
}  // namespace liftdesk
