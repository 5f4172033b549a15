// The window's link driven through a fake Line from its factory: no device and no pseudo-terminal.
// Open, a request answered, a request left unanswered, a write the line refuses, the line going
// away, Close, raw data and the monitor; and, with the link's own thread, that every write to the
// line (the window's and a whole-unit job's) is made by that one thread.

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "effect_sink.h"
#include "tests/session/fake_line.h"
#include "protocol/request_encoder.h"
#include "tests/support/eventually.h"
#include "session/line_tap.h"
#include "window/link_controller.h"
#include "window/port_rows.h"
#include "session/requests_in_flight.h"
#include "session/whole_unit_job.h"

namespace liftdesk {
namespace {

using test::Bytes;
using test::bytesOf;
using test::eventually;
using test::FakeLineScript;
using test::requestOf;

// Texts come back as "KEY@capacity", so each test sees which key was looked up and how.
std::string lookupForTest(const std::string& key, int capacity) { return key + "@" + std::to_string(capacity); }

const std::string kPort = "ttyFAKE0";
const Bytes kFloorOfPort12 = requestOf(UnitOperation::getFloor(12));
const Bytes kFloorOfPort5 = requestOf(UnitOperation::getFloor(5));
const Bytes kFloor123OfPort12 = bytesOf(ResponseFrame::create(CMD_FLOOR_QUERY, 0x12, 0x30, 0xFF, 0xF1, 0x23).bytes);
const WindowEffect kFloor123Shown = WindowEffect::setText(portRow(12).floorBox, "123");

class LinkOverFakeLine : public ::testing::Test {
protected:
    LinkOverFakeLine() { script_.answer(kFloorOfPort12, kFloor123OfPort12); }

    LinkCallbacks callbacks() {
        return LinkCallbacks{sink_.poster(),
                             [this](const std::string& t) { notices_.push_back(t); },
                             [this](const std::string& t) { statusTexts_.push_back(t); },
                             [this](int ms) { pauses_.push_back(ms); },
                             {},
                             {},
                             {},
                             &asked_};
    }

    void open() {
        link_.openAction(kPort, "9600");
        ASSERT_TRUE(link_.isOpen());
    }

    FakeLineScript script_;  // outlives the lines the link makes
    RequestsInFlight asked_;
    ExtensionMode mode_{false};
    test::EffectSink sink_;
    std::vector<std::string> notices_;
    std::vector<std::string> statusTexts_;
    std::vector<int> pauses_;
    LinkController link_{lookupForTest, mode_, callbacks(), script_.factory()};
};

TEST_F(LinkOverFakeLine, OpenOpensTheFactorysLineAtTheSpeedOfTheBox) {
    link_.openAction(kPort, "19200 baud");
    ASSERT_TRUE(link_.isOpen());
    EXPECT_EQ(script_.opens(), 1);
    EXPECT_EQ(script_.openedName(), kPort);
    EXPECT_EQ(script_.openedSpeed(), 19200);
    EXPECT_EQ(link_.portName(), kPort);
    EXPECT_EQ(link_.status(), LinkStatus::Opened);
    EXPECT_EQ(statusTexts_, std::vector<std::string>{"IDD_STATUS_CONNECTED_PORT@999"});
    EXPECT_EQ(pauses_, (std::vector<int>{100, 100}));
    const ReceiveWorker* worker = link_.worker();
    ASSERT_NE(worker, nullptr);

    // An open link only pauses on Open.
    link_.openAction(kPort, "9600");
    EXPECT_EQ(script_.opens(), 1);
    EXPECT_EQ(link_.worker(), worker);
    EXPECT_EQ(pauses_, (std::vector<int>{100, 100, 3}));
}

TEST_F(LinkOverFakeLine, ARefusedOpenKeepsWhyAndOpenRetries) {
    Error inUse = Error::line(ErrorCode::InUse, kPort).withSystemError(16);
    inUse.holder = "minicom (pid 12)";
    script_.refuseOpens(inUse);
    link_.openAction(kPort, "9600");
    EXPECT_FALSE(link_.isOpen());
    EXPECT_FALSE(link_.opening());
    EXPECT_EQ(link_.status(), LinkStatus::OpenFailed);
    EXPECT_EQ(statusTexts_, std::vector<std::string>{"IDD_STATUS2@999"});
    EXPECT_EQ(pauses_, std::vector<int>{100});
    EXPECT_EQ(link_.lastOpenError().code, ErrorCode::InUse);
    EXPECT_EQ(link_.lastOpenError().holder, "minicom (pid 12)");
    EXPECT_EQ(link_.worker(), nullptr);
    ASSERT_NE(link_.line(), nullptr);  // the line of the last Open, not open
    EXPECT_FALSE(link_.line()->isOpen());

    script_.refuseOpens(std::nullopt);
    open();
    EXPECT_EQ(link_.status(), LinkStatus::Opened);
}

TEST_F(LinkOverFakeLine, ARequestIsWrittenOnceAndItsAnswerShown) {
    open();
    EXPECT_TRUE(link_.sendRequest(UnitOperation::getFloor(12)));
    EXPECT_EQ(sink_.waitFor(1), WindowEffects{kFloor123Shown});
    EXPECT_EQ(script_.written(), kFloorOfPort12);
    EXPECT_EQ(link_.countdown().value(), InactivityCountdown::kRearmTicks);
    EXPECT_EQ(asked_.awaited(CMD_FLOOR_QUERY), 0u);
    EXPECT_TRUE(notices_.empty());
    EXPECT_EQ(link_.status(), LinkStatus::Opened);
}

// The unit says nothing: the link shows nothing and reports nothing (the window's answer watch
// asks again), the request stays awaited, and the next answer is shown as usual.
TEST_F(LinkOverFakeLine, ARequestLeftUnansweredShowsNothingAndTheNextAnswerStillComes) {
    open();
    EXPECT_TRUE(link_.sendRequest(UnitOperation::getFloor(5)));
    EXPECT_TRUE(link_.sendRequest(UnitOperation::getFloor(12)));
    EXPECT_EQ(sink_.waitFor(1), WindowEffects{kFloor123Shown});
    Bytes both = kFloorOfPort5;
    both.insert(both.end(), kFloorOfPort12.begin(), kFloorOfPort12.end());
    EXPECT_EQ(script_.written(), both);
    EXPECT_EQ(asked_.awaited(CMD_FLOOR_QUERY), 1u);
    EXPECT_TRUE(notices_.empty());
    EXPECT_EQ(link_.status(), LinkStatus::Opened);
}

// A write the line does not take (its time-out, or a device gone under it): the notice and the
// status line say so, for a request and for raw data; the next write taken puts the status back.
TEST_F(LinkOverFakeLine, AWriteTheLineRefusesIsReportedUntilOneIsTaken) {
    for (const ErrorCode refusal : {ErrorCode::WriteTimedOut, ErrorCode::LineWriteFailed}) {
        SCOPED_TRACE(static_cast<int>(refusal));
        open();
        notices_.clear();
        script_.refuseWrites(refusal);
        EXPECT_EQ(link_.sendRequest(UnitOperation::getFloor(12)), false);
        link_.rawSend("AT");
        EXPECT_EQ(notices_, (std::vector<std::string>{"IDD_MESSAGE30@999", "IDD_MESSAGE30@999"}));
        EXPECT_EQ(link_.status(), LinkStatus::SendFailed);
        EXPECT_EQ(statusTexts_.back(), "IDD_STATUS4@999");
        EXPECT_TRUE(link_.isOpen());

        script_.refuseWrites(std::nullopt);
        const std::size_t before = script_.written().size();
        EXPECT_TRUE(link_.sendRequest(UnitOperation::getFloor(12)));
        EXPECT_EQ(script_.written().size(), before + kFloorOfPort12.size());
        EXPECT_EQ(notices_.size(), 2u);
        EXPECT_EQ(link_.status(), LinkStatus::Opened);
        EXPECT_EQ(statusTexts_.back(), "IDD_STATUS_CONNECTED_PORT@999");
        link_.closeAction();
    }
}

TEST_F(LinkOverFakeLine, TheLineGoingAwayClosesTheLinkAsCloseWould) {
    open();
    // A whole-unit job holding the line hears of it too.
    LineTap tap(link_.jobWriter());
    link_.divertReceive(&tap);
    ASSERT_TRUE(script_.goAway());

    const WindowEffects effects = sink_.waitFor(1);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0], WindowEffect::linkLost(kPort + " went away"));
    EXPECT_TRUE(tap.gone());
    const std::uint8_t byte = 0x82;
    EXPECT_FALSE(tap.send(&byte, 1));

    // Until the window applies LinkLost, the flag still says open; then it is closed.
    EXPECT_TRUE(link_.isOpen());
    int closedCalls = 0;
    link_.handleLinkLost([&] { ++closedCalls; });
    EXPECT_FALSE(link_.isOpen());
    EXPECT_EQ(closedCalls, 1);
    EXPECT_EQ(link_.status(), LinkStatus::Lost);
    EXPECT_EQ(statusTexts_.back(), "IDD_STATUS_LOST@999");
    EXPECT_EQ(script_.closes(), 1);
    EXPECT_EQ(link_.worker(), nullptr);
    link_.handleLinkLost([&] { ++closedCalls; });
    EXPECT_EQ(closedCalls, 1);
    EXPECT_EQ(statusTexts_.size(), 2u);

    // The device is back: Open works again.
    link_.divertReceive(nullptr);
    open();
    EXPECT_EQ(script_.opens(), 2);
    EXPECT_TRUE(link_.sendRequest(UnitOperation::getFloor(12)));
    EXPECT_EQ(sink_.waitFor(2).back(), kFloor123Shown);
}

TEST_F(LinkOverFakeLine, CloseClosesTheLineOnceAndForgetsWhatWasAsked) {
    open();
    link_.sendRequest(UnitOperation::getFloor(5));
    EXPECT_EQ(asked_.awaited(CMD_FLOOR_QUERY), 1u);
    link_.closeAction();
    EXPECT_FALSE(link_.isOpen());
    EXPECT_FALSE(script_.lineOpen());
    EXPECT_EQ(script_.closes(), 1);
    EXPECT_EQ(link_.worker(), nullptr);
    EXPECT_EQ(link_.status(), LinkStatus::Closed);
    EXPECT_EQ(statusTexts_.back(), "IDD_STATUS3@99");
    EXPECT_EQ(asked_.awaited(CMD_FLOOR_QUERY), 0u);

    link_.closeAction();
    EXPECT_EQ(statusTexts_.size(), 2u);
    EXPECT_EQ(script_.closes(), 1);
    // Closed: a request is refused before the line, and nothing reaches the line.
    link_.sendRequest(UnitOperation::getFloor(12));
    EXPECT_EQ(script_.written(), kFloorOfPort5);
}

TEST_F(LinkOverFakeLine, TheDestructorClosesAnOpenLine) {
    {
        LinkController other(lookupForTest, mode_, LinkCallbacks{}, script_.factory());
        other.openAction(kPort, "9600");  // empty pause: really sleeps 200 ms
        ASSERT_TRUE(other.isOpen());
        EXPECT_TRUE(script_.lineOpen());
    }
    EXPECT_EQ(script_.closes(), 1);
    EXPECT_FALSE(script_.lineOpen());
}

TEST_F(LinkOverFakeLine, RawDataGoesOutAsTypedAndInputReachesTheMonitor) {
    open();
    link_.rawSend("AT");
    EXPECT_EQ(script_.written(), (Bytes{'A', 'T'}));
    ASSERT_TRUE(script_.arrive({'a', 'b', 0x00, 'c'}));
    ASSERT_TRUE(eventually([&] { return link_.monitor().hexLog() == "61 62 00 63 "; }));
    EXPECT_EQ(link_.monitor().textLog(), "ab");
    link_.clearMonitor();
    EXPECT_EQ(link_.monitor().textLog(), "");
    EXPECT_EQ(link_.monitor().hexLog(), "");
}

// The status line names the port in use, from the language's texts.
TEST(LinkOverFakeLineWords, TheStatusLineNamesThePortInUse) {
    FakeLineScript script;
    ExtensionMode mode{false};  // std::atomic starts without a value unless given one
    test::EffectSink sink;
    std::vector<std::string> statusTexts;
    const TextLookup lookup = [](const std::string& key, int) -> std::string {
        if (key == "IDD_STATUS_CONNECTED_PORT") return "Connected to {port} at {speed} bit/s.";
        if (key == "IDD_STATUS_LOST") return "Link lost: {port} went away.";
        return key;
    };
    LinkController link(lookup, mode,
                        LinkCallbacks{sink.poster(), {}, [&](const std::string& t) { statusTexts.push_back(t); },
                                      [](int) {}, {}, {}, {}},
                        script.factory());
    link.openAction(kPort, "9600");
    ASSERT_TRUE(link.isOpen());
    EXPECT_EQ(statusTexts.back(), "Connected to ttyFAKE0 at 9600 bit/s.");
    ASSERT_TRUE(script.goAway());
    ASSERT_EQ(sink.waitFor(1).size(), 1u);
    link.handleLinkLost();
    EXPECT_EQ(statusTexts.back(), "Link lost: ttyFAKE0 went away.");
}

// With the link's own thread, every write to the line is made there: the window's requests and
// raw data, and a whole-unit job's requests, which the job's thread hands over and waits for.
TEST(LinkOverFakeLineThreaded, OneThreadWritesForTheWindowAndForAWholeUnitJob) {
    FakeLineScript script;
    script.answer(kFloorOfPort12, kFloor123OfPort12);
    ExtensionMode mode{false};  // std::atomic starts without a value unless given one
    test::EffectSink sink;
    std::mutex mutex;
    std::vector<std::function<void()>> outcomes;
    auto runOutcomes = [&] {
        std::vector<std::function<void()>> due;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            due.swap(outcomes);
        }
        for (auto& task : due) task();
    };
    LinkCallbacks callbacks{sink.poster(), {}, {}, [](int) {}, {},
                            [&](std::function<void()> task) {
                                const std::lock_guard<std::mutex> lock(mutex);
                                outcomes.push_back(std::move(task));
                            },
                            {}};
    LinkController link(lookupForTest, mode, std::move(callbacks), script.factory());
    link.openAction(kPort, "9600");
    link.settle();
    runOutcomes();
    ASSERT_TRUE(link.isOpen());

    link.sendRequest(UnitOperation::getFloor(12));
    EXPECT_EQ(sink.waitFor(1), WindowEffects{kFloor123Shown});

    LineTap tap(link.jobWriter());
    link.divertReceive(&tap);
    std::thread::id jobThread;
    WholeUnitJob::Events events;
    events.progress = [&](int, int) { jobThread = std::this_thread::get_id(); };
    {
        WholeUnitJob job(tap, WholeUnitTiming{}, std::move(events), {tap.stopper(), tap.goneTeller()});
        job.setAll({UnitOperation::getFloor(12), UnitOperation::getFloor(12)});
        job.wait();
        EXPECT_TRUE(job.result().complete());
        EXPECT_EQ(job.result().done, 2);
    }
    link.divertReceive(nullptr);
    link.rawSend("AT");
    link.settle();
    runOutcomes();

    const std::vector<std::thread::id> writers = script.writers();
    ASSERT_EQ(writers.size(), 4u);
    for (const std::thread::id writer : writers) {
        EXPECT_EQ(writer, writers.front());
        EXPECT_NE(writer, std::this_thread::get_id());
        EXPECT_NE(writer, jobThread);
    }
    EXPECT_NE(jobThread, std::thread::id{});
    EXPECT_EQ(sink.effects().size(), 1u);  // the job's answers went to the job, not to the window
    link.closeAction();
    link.settle();
    EXPECT_FALSE(script.lineOpen());
}

}  // namespace
}  // namespace liftdesk
