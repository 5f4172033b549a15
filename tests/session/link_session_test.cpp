// Link sessions without any window: two of them open at once, each on a fake line of its own, each
// with its own answers, extension mode, requests in flight, status and notices.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "protocol/request_encoder.h"
#include "session/link_session.h"
#include "tests/session/fake_line.h"
#include "tests/support/eventually.h"

namespace liftdesk {
namespace {

using test::bytesOf;
using test::eventually;
using test::FakeLineScript;
using test::requestOf;

// One session and what it told, on a fake line of its own. Without `toHome` every action runs on
// the test's thread; answers come on the session's receive worker.
struct Site {
    explicit Site(const std::string& portName) : port(portName) {}

    SessionCallbacks callbacks() {
        SessionCallbacks c;
        c.answers = [this](LinkAnswers&& more) {
            const std::lock_guard<std::mutex> lock(mutex);
            for (LinkAnswer& answer : more) answers.push_back(std::move(answer));
        };
        c.lost = [this](std::string reason) {
            const std::lock_guard<std::mutex> lock(mutex);
            lostReason = std::move(reason);
        };
        c.notice = [this](LinkNotice notice) { notices.push_back(notice); };
        c.statusChanged = [this](LinkStatus status) { statuses.push_back(status); };
        c.pause = [](int) {};
        c.asked = &asked;
        return c;
    }
    LinkAnswers answersSoFar() {
        const std::lock_guard<std::mutex> lock(mutex);
        return answers;
    }
    std::string lost() {
        const std::lock_guard<std::mutex> lock(mutex);
        return lostReason;
    }

    std::string port;
    FakeLineScript script;  // outlives the lines the session makes
    RequestsInFlight asked;
    ExtensionMode mode{false};
    std::mutex mutex;
    LinkAnswers answers;
    std::string lostReason;
    std::vector<LinkNotice> notices;
    std::vector<LinkStatus> statuses;
    LinkSession session{mode, callbacks(), script.factory()};
};

TEST(LinkSessions, TwoSessionsOnTwoLinesAtOnceEachKeepToTheirOwn) {
    Site first("ttyFAKE0");
    Site second("ttyFAKE1");
    const UnitOperation floor12 = UnitOperation::getFloor(12);
    const UnitOperation portFunction = UnitOperation::getSetting(*settingForCode(CMD_PORT_FUNCTION));
    first.script.answer(requestOf(floor12),
                        bytesOf(ResponseFrame::create(CMD_FLOOR_QUERY, 0x12, 0x30, 0xFF, 0xF1, 0x23).bytes));
    // The second unit's ports carry extension IDs.
    second.script.answer(requestOf(portFunction),
                         bytesOf(ResponseFrame::create(CMD_PORT_FUNCTION, 5, 0x8F, 0xFF, 0xFF, 4).bytes));

    first.session.open(first.port, 9600);
    second.session.open(second.port, 19200);
    ASSERT_TRUE(first.session.isOpen());
    ASSERT_TRUE(second.session.isOpen());
    EXPECT_EQ(first.session.place().portName, "ttyFAKE0");
    EXPECT_EQ(second.session.place().speed, 19200);

    ASSERT_TRUE(first.session.sendFrame(encodeRequest(floor12)->bytes));
    ASSERT_TRUE(second.session.sendFrame(encodeRequest(portFunction)->bytes));
    ASSERT_TRUE(eventually([&] { return first.answersSoFar().size() == 1 && second.answersSoFar().size() == 1; }));

    const LinkAnswer floor = first.answersSoFar().front();
    EXPECT_TRUE(floor.requested);
    EXPECT_EQ(floor.request, CMD_FLOOR_QUERY);
    EXPECT_EQ(floor.answer.kind, UnitAnswer::Kind::Floor);
    EXPECT_EQ(floor.answer.port, 12);
    EXPECT_EQ(floor.answer.floor, "123");
    const LinkAnswer function = second.answersSoFar().front();
    EXPECT_EQ(function.request, CMD_PORT_FUNCTION);
    EXPECT_FALSE(function.extensionBefore);
    EXPECT_TRUE(function.extensionAfter);
    EXPECT_TRUE(second.mode.load());
    EXPECT_FALSE(first.mode.load());  // one unit's port function is no other's

    // Bytes the second unit sends unasked are its session's alone, and no request awaited them.
    ASSERT_TRUE(second.script.arrive(bytesOf(ResponseFrame::create(CMD_FLOOR_QUERY, 0x03, 0x10, 0xFF, 0xFF, 0xF5).bytes)));
    ASSERT_TRUE(eventually([&] { return second.answersSoFar().size() == 2; }));
    EXPECT_FALSE(second.answersSoFar().back().requested);
    EXPECT_EQ(first.answersSoFar().size(), 1u);

    // Closing one leaves the other open; the closed one refuses a request with its notice.
    first.session.close();
    EXPECT_FALSE(first.session.isOpen());
    EXPECT_TRUE(second.session.isOpen());
    EXPECT_EQ(first.statuses, (std::vector<LinkStatus>{LinkStatus::Opened, LinkStatus::Closed}));
    EXPECT_FALSE(first.session.sendFrame(encodeRequest(floor12)->bytes));
    EXPECT_EQ(first.notices, std::vector<LinkNotice>{LinkNotice::NotOpenForRequest});
    EXPECT_TRUE(second.notices.empty());

    // The second line goes away: its session is told which, and closes as lost.
    ASSERT_TRUE(second.script.goAway());
    ASSERT_TRUE(eventually([&] { return !second.lost().empty(); }));
    EXPECT_EQ(second.lost(), "ttyFAKE1 went away");
    second.session.handleLinkLost();
    EXPECT_FALSE(second.session.isOpen());
    EXPECT_EQ(second.session.status(), LinkStatus::Lost);
    EXPECT_TRUE(first.lost().empty());
}

// A write the line does not take is told as a notice and a status, and the next whole write puts
// the status back.
TEST(LinkSessions, AWriteNotTakenIsToldAndTheNextWholeOneClearsIt) {
    Site site("ttyFAKE0");
    site.session.open(site.port, 9600);
    ASSERT_TRUE(site.session.isOpen());
    site.script.refuseWrites(ErrorCode::WriteTimedOut);
    EXPECT_EQ(site.session.sendGuard(reinterpret_cast<const std::uint8_t*>("A"), 1), 0u);
    EXPECT_EQ(site.notices, std::vector<LinkNotice>{LinkNotice::WriteFailed});
    EXPECT_EQ(site.session.status(), LinkStatus::SendFailed);
    site.script.refuseWrites(std::nullopt);
    site.session.rawSend("AT");
    EXPECT_EQ(site.session.status(), LinkStatus::Opened);
    site.session.close();
    site.session.rawSend("AT");
    EXPECT_EQ(site.notices.back(), LinkNotice::NotOpenForRawSend);
}

}  // namespace
}  // namespace liftdesk
