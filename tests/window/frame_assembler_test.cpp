#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/frame_assembler.h"
#include "window/response_dispatcher.h"

namespace liftdesk {
namespace {

// The session's assembler, its answers shown as the window shows them.
struct Assembler {
    ExtensionMode mode{false};
    InactivityCountdown countdown;
    AnswerReader reader{mode};
    ResponseDispatcher dispatcher{[](const std::string& key, int) { return key; }, mode};
    FrameAssembler assembler{reader, countdown};

    // One poll of the receive worker: tick, then the chunk, as the worker feeds it.
    WindowEffects poll(const std::vector<std::uint8_t>& chunk) {
        assembler.pollTick();
        WindowEffects out;
        if (!chunk.empty()) {
            countdown.rearm();
            LinkAnswers answers;
            assembler.feed(chunk.data(), chunk.size(), answers);
            for (const LinkAnswer& answer : answers) dispatcher.show(answer, out);
        }
        return out;
    }
};

std::vector<std::uint8_t> bytesOf(const ResponseFrame& f) { return {f.bytes.begin(), f.bytes.end()}; }

std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const ResponseFrame kFloorSetAck = ResponseFrame::create(CMD_FLOOR_SET, 3);
const ResponseFrame kDeleteAllAck = ResponseFrame::create(CMD_EXT_DELETE, 0, 0x0F);

TEST(FrameAssembler, DispatchesEveryFrameOfAChunkInOrder) {
    Assembler a;
    WindowEffects out = a.poll(bytesOf(kFloorSetAck) + bytesOf(kDeleteAllAck));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].text, "IDD_MESSAGE7");
    EXPECT_EQ(out[1].kind, WindowEffect::Kind::ClearPortBoxes);  // the unit holds no floor now
    EXPECT_EQ(out[2].text, "IDD_MESSAGE29");
    EXPECT_EQ(a.assembler.fillIndex(), 0u);
}

TEST(FrameAssembler, JoinsAFrameSplitOverTwoChunks) {
    Assembler a;
    const auto bytes = bytesOf(kFloorSetAck);
    EXPECT_TRUE(a.poll({bytes.begin(), bytes.begin() + 3}).empty());
    for (int i = 0; i < 39; ++i) a.countdown.tick();  // 3.9 s of silence: still within the window
    WindowEffects out = a.poll({bytes.begin() + 3, bytes.end()});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, "IDD_MESSAGE7");
}

TEST(FrameAssembler, DropsAPartialFrameAfterFortyQuietTicks) {
    Assembler a;
    const auto bytes = bytesOf(kFloorSetAck);
    a.poll({bytes.begin(), bytes.begin() + 5});
    for (int i = 0; i < 40; ++i) a.countdown.tick();
    EXPECT_TRUE(a.poll({}).empty());
    EXPECT_EQ(a.assembler.fillIndex(), 0u);
    // The next byte starts a new frame, so a whole frame now goes through.
    EXPECT_EQ(a.poll(bytes).size(), 1u);
}

// Bytes that are no frame give up one byte at a time until a lead byte starts a frame whose
// checksum holds; the answers around them all arrive.
struct ResyncCase {
    const char* name;
    std::vector<std::vector<std::uint8_t>> chunks;  // one poll each, within the 40-tick window; the last ends a frame
    std::vector<std::string> notices;
};
void PrintTo(const ResyncCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::uint8_t> corrupted(ResponseFrame f, std::size_t at, std::uint8_t value) {
    f.bytes[at] = value;
    return bytesOf(f);
}

const std::vector<std::uint8_t> kAck = bytesOf(kFloorSetAck);
const std::vector<std::uint8_t> kDeleteAll = bytesOf(kDeleteAllAck);
const std::vector<std::uint8_t> kAckHead(kAck.begin(), kAck.begin() + 3);

class FrameAssemblerResync : public ::testing::TestWithParam<ResyncCase> {};

TEST_P(FrameAssemblerResync, FindsEveryWholeFrame) {
    const ResyncCase& c = GetParam();
    Assembler a;
    std::vector<std::string> notices;
    for (const auto& chunk : c.chunks) {
        for (const WindowEffect& e : a.poll(chunk))
            if (e.kind == WindowEffect::Kind::Notice) notices.push_back(e.text);
        for (int i = 0; i < 20; ++i) a.countdown.tick();  // two seconds between chunks
    }
    EXPECT_EQ(notices, c.notices);
    EXPECT_EQ(a.assembler.fillIndex(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Noise, FrameAssemblerResync,
    ::testing::Values(
        ResyncCase{"NineNoiseBytesFirst", {std::vector<std::uint8_t>(9, 0x55) + kAck}, {"IDD_MESSAGE7"}},
        ResyncCase{"OneStrayByteBetweenFrames", {kAck + std::vector<std::uint8_t>{0x00} + kDeleteAll},
                   {"IDD_MESSAGE7", "IDD_MESSAGE29"}},
        ResyncCase{"LeadBytesInsideTheNoise", {std::vector<std::uint8_t>{0x63, 0x63, 0x00} + kAck}, {"IDD_MESSAGE7"}},
        ResyncCase{"WrongChecksumThenFrame", {corrupted(kFloorSetAck, 7, 0xFF) + kAck}, {"IDD_MESSAGE7"}},
        // The bad checksum is itself a lead byte: the search restarts there and fails once more.
        ResyncCase{"WrongChecksumThatIsALeadByte", {corrupted(kFloorSetAck, 7, 0x63) + kDeleteAll},
                   {"IDD_MESSAGE29"}},
        ResyncCase{"WrongLeadThenFrame", {corrupted(kFloorSetAck, 0, 0x64) + kAck}, {"IDD_MESSAGE7"}},
        // A frame cut short, two quiet seconds, then a whole frame.
        ResyncCase{"PartialFrameThenAWholeOne", {kAckHead, kDeleteAll}, {"IDD_MESSAGE29"}},
        ResyncCase{"NoiseSplitOverChunks", {{0x63, 0x01}, {0x02, 0x63}, kAck + kDeleteAll},
                   {"IDD_MESSAGE7", "IDD_MESSAGE29"}}),
    [](const ::testing::TestParamInfo<ResyncCase>& info) { return std::string(info.param.name); });

TEST(FrameAssembler, AFrameAfterAnyRunOfLeadBytesIsFound) {
    for (std::size_t run = 0; run <= 2 * kFrameSize; ++run) {
        Assembler a;
        const WindowEffects out = a.poll(std::vector<std::uint8_t>(run, kResponseLead) + kAck);
        ASSERT_EQ(out.size(), 1u) << run << " lead bytes first";
        EXPECT_EQ(out[0].text, "IDD_MESSAGE7");
    }
}

TEST(FrameAssembler, APartialFrameHeldPastFortyQuietTicksIsNotJoinedToNoise) {
    // Noise after the drop never completes the dropped frame's head.
    Assembler a;
    a.poll(kAckHead);
    for (int i = 0; i < 40; ++i) a.countdown.tick();
    EXPECT_TRUE(a.poll({kAck.begin() + 3, kAck.end()}).empty());
    EXPECT_EQ(a.assembler.fillIndex(), 0u);
}

// The resynchronising policy the window can be switched to: a frame whose lead byte or checksum
// is wrong gives up one byte and the search goes on at the next 0x63; the 40-tick drop stays.
struct ResynchronisingAssembler : Assembler {
    FrameAssembler resync{reader, countdown, FramePolicy::resynchronising({kResponseLead})};
    WindowEffects poll(const std::vector<std::uint8_t>& chunk) {
        resync.pollTick();
        WindowEffects out;
        if (!chunk.empty()) {
            countdown.rearm();
            LinkAnswers answers;
            resync.feed(chunk.data(), chunk.size(), answers);
            for (const LinkAnswer& answer : answers) dispatcher.show(answer, out);
        }
        return out;
    }
};

TEST(FrameAssembler, ResynchronisingPolicyFindsTheFrameBehindNoiseAndBadFrames) {
    ResponseFrame bad = kFloorSetAck;
    bad.bytes[7] ^= 0xFF;
    const struct {
        const char* name;
        std::vector<std::uint8_t> stream;
    } rows[] = {
        {"noise", std::vector<std::uint8_t>(9, 0x55) + bytesOf(kFloorSetAck)},
        {"bad checksum", bytesOf(bad) + bytesOf(kFloorSetAck)},
        {"lead inside noise", std::vector<std::uint8_t>{0x63, 0x63, 0x00} + bytesOf(kFloorSetAck)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ResynchronisingAssembler a;
        WindowEffects out = a.poll(row.stream);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].text, "IDD_MESSAGE7");
        EXPECT_EQ(a.resync.fillIndex(), 0u);
    }
}

TEST(FrameAssembler, ResynchronisingPolicyStillDropsAPartialFrameAfterFortyQuietTicks) {
    ResynchronisingAssembler a;
    const auto bytes = bytesOf(kFloorSetAck);
    a.poll({bytes.begin(), bytes.begin() + 5});
    EXPECT_EQ(a.resync.fillIndex(), 5u);
    for (int i = 0; i < 40; ++i) a.countdown.tick();
    EXPECT_TRUE(a.poll({}).empty());
    EXPECT_EQ(a.resync.fillIndex(), 0u);
    EXPECT_EQ(a.poll(bytes).size(), 1u);
}

TEST(InactivityCountdown, StopsAtZero) {
    InactivityCountdown c;
    c.tick();
    EXPECT_TRUE(c.expired());
    c.rearm();
    EXPECT_EQ(c.value(), 40);
    for (int i = 0; i < 45; ++i) c.tick();
    EXPECT_EQ(c.value(), 0);
}

}  // namespace
}  // namespace liftdesk
