/*
 * Checks how one answer frame is turned into chunks of bytes with due times under the simulator's
 * fault options. Each test sets its options, hands the same eight-byte frame and a fixed time to
 * schedule(), and compares the chunks that come back; nothing is sent and no clock is read. A
 * scheduler carries state from call to call, namely when the line is free again and how many
 * answers it has counted, so the queueing and corruption tests depend on the order of their calls.
 */
#include <gtest/gtest.h>

#include "sim/answer_scheduler.h"

namespace liftdesk {
namespace {

using namespace std::chrono_literals;
using Clock = AnswerScheduler::Clock;

const Clock::time_point kNow = Clock::time_point{} + 1h;
const ResponseFrame kAnswer = ResponseFrame::create(CMD_FLOOR_QUERY, 0x12, 0xBF, 0xFF, 0xF1, 0x23);

std::vector<std::uint8_t> frameBytes(const ResponseFrame& f) { return {f.bytes.begin(), f.bytes.end()}; }

// Puts the chunks back together in sending order, so that a test can compare the bytes whatever
// the split.
std::vector<std::uint8_t> joined(const ScheduledAnswer& s) {
    std::vector<std::uint8_t> all;
    for (const auto& c : s.chunks) all.insert(all.end(), c.bytes.begin(), c.bytes.end());
    return all;
}

TEST(AnswerScheduler, WithoutFaultsSendsTheFrameAtOnce) {
    AnswerScheduler scheduler(SimOptions{});
    const auto s = scheduler.schedule(kAnswer, kNow);
    ASSERT_EQ(s.chunks.size(), 1u);
    EXPECT_EQ(s.chunks[0].due, kNow);
    EXPECT_EQ(s.chunks[0].bytes, frameBytes(kAnswer));
    EXPECT_FALSE(s.corrupted);
    EXPECT_EQ(s.frame, kAnswer);
}

TEST(AnswerScheduler, DelayPostponesTheWholeAnswer) {
    SimOptions o;
    o.delayMs = 300;
    AnswerScheduler scheduler(o);
    const auto s = scheduler.schedule(kAnswer, kNow);
    ASSERT_EQ(s.chunks.size(), 1u);
    EXPECT_EQ(s.chunks[0].due, kNow + 300ms);
}

TEST(AnswerScheduler, SplitSendsTwoHalvesApart) {
    SimOptions o;
    o.splitMs = 50;
    AnswerScheduler scheduler(o);
    const auto s = scheduler.schedule(kAnswer, kNow);
    ASSERT_EQ(s.chunks.size(), 2u);
    EXPECT_EQ(s.chunks[0].due, kNow);
    EXPECT_EQ(s.chunks[1].due, kNow + 50ms);
    EXPECT_EQ(s.chunks[0].bytes.size(), 4u);
    EXPECT_EQ(joined(s), frameBytes(kAnswer));
}

TEST(AnswerScheduler, NoisePrecedesTheFrame) {
    SimOptions o;
    o.noise = 5;
    AnswerScheduler scheduler(o, 7);
    for (int round = 0; round < 3; ++round) {
        const auto all = joined(scheduler.schedule(kAnswer, kNow));
        // Five noise bytes and the eight of the frame make 13. Three rounds show that later
        // answers get noise too.
        ASSERT_EQ(all.size(), 13u);
        EXPECT_EQ(std::vector<std::uint8_t>(all.begin() + 5, all.end()), frameBytes(kAnswer));
    }
}

TEST(AnswerScheduler, NoiseGoesWithTheFirstHalfOfASplit) {
    SimOptions o;
    o.noise = 3;
    o.splitMs = 20;
    AnswerScheduler scheduler(o, 7);
    const auto s = scheduler.schedule(kAnswer, kNow);
    ASSERT_EQ(s.chunks.size(), 2u);
    // Three noise bytes plus the first four of the frame; the second chunk holds frame bytes
    // alone.
    EXPECT_EQ(s.chunks[0].bytes.size(), 7u);
    EXPECT_EQ(s.chunks[1].bytes, std::vector<std::uint8_t>(kAnswer.bytes.begin() + 4, kAnswer.bytes.end()));
}

// Ten bits a byte, and the answer written whole when its last byte would have arrived: one
// wake-up an answer, not one a byte.
TEST(AnswerScheduler, BaudPacesTheAnswerByItsLastByte) {
    SimOptions o;
    o.baud = 9600;
    AnswerScheduler scheduler(o);
    const auto s = scheduler.schedule(kAnswer, kNow);
    ASSERT_EQ(s.chunks.size(), 1u);
    // Ten bits at 9600 baud take 1,041,666.67 ns. The time of one byte is cut to whole nanoseconds
    // before it is multiplied, so eight bytes give 8,333,328 ns and not 8,333,333.
    EXPECT_EQ(s.chunks[0].due, kNow + 8 * std::chrono::nanoseconds(1'041'666));
    EXPECT_EQ(s.chunks[0].bytes, frameBytes(kAnswer));
    // Split, each half is due at its own last byte.
    o.splitMs = 30;
    AnswerScheduler split(o);
    const auto halves = split.schedule(kAnswer, kNow);
    ASSERT_EQ(halves.chunks.size(), 2u);
    EXPECT_EQ(halves.chunks[0].due, kNow + 4 * std::chrono::nanoseconds(1'041'666));
    EXPECT_EQ(halves.chunks[1].due, kNow + 30ms + 8 * std::chrono::nanoseconds(1'041'666));
    EXPECT_EQ(joined(halves), frameBytes(kAnswer));
}

TEST(AnswerScheduler, AnswersLeaveOneAfterAnother) {
    SimOptions o;
    o.baud = 1000;  // 10 ms a byte
    o.splitMs = 30;
    AnswerScheduler scheduler(o);
    const auto first = scheduler.schedule(kAnswer, kNow);
    const auto second = scheduler.schedule(kAnswer, kNow + 5ms);
    // Eight bytes at 10 ms plus the split of 30 ms: 80 + 30 = 110.
    EXPECT_EQ(first.chunks.back().due, kNow + 110ms);
    // The second answer waits for the line rather than mixing its bytes into the first: its first
    // half (four bytes) leaves after the first answer's last byte.
    EXPECT_EQ(second.chunks.front().due, kNow + 150ms);
    // Counted from 110 ms, when the line is free, and not from the call at 5 ms: 110 + 80 + 30 =
    // 220.
    EXPECT_EQ(second.chunks.back().due, kNow + 220ms);
    // The line has been idle since 220 ms, so this answer is timed from its own call.
    const auto third = scheduler.schedule(kAnswer, kNow + 1s);
    EXPECT_EQ(third.chunks.front().due, kNow + 1s + 40ms);
}

TEST(AnswerScheduler, CorruptsEveryNthAnswerOnly) {
    SimOptions o;
    o.corruptEvery = 3;
    AnswerScheduler scheduler(o);
    for (int n = 1; n <= 7; ++n) {
        const auto s = scheduler.schedule(kAnswer, kNow);
        FrameBytes sent{};
        const auto all = joined(s);
        std::copy(all.begin(), all.end(), sent.begin());
        // Of the seven answers, the third and the sixth are spoiled.
        const bool expectCorrupt = n % 3 == 0;
        EXPECT_EQ(s.corrupted, expectCorrupt) << n;
        EXPECT_EQ(hasMatchingChecksum(sent), !expectCorrupt) << n;
        // The returned frame holds the bytes as sent, spoiled checksum included, not the frame
        // passed in.
        EXPECT_EQ(sent, s.frame.bytes) << n;
        // Only the checksum is spoiled, so the rest still reads as the right answer.
        EXPECT_TRUE(std::equal(sent.begin(), sent.begin() + 7, kAnswer.bytes.begin())) << n;
    }
}

}  // namespace
}  // namespace liftdesk
