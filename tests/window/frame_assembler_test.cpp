#include <gtest/gtest.h>

#include <vector>

#include "window/frame_assembler.h"

namespace liftdesk {
namespace {

struct Assembler {
    ExtensionMode mode{false};
    InactivityCountdown countdown;
    ResponseDispatcher dispatcher{[](const std::string& key, int) { return key; }, mode};
    FrameAssembler assembler{dispatcher, countdown};

    // One poll of the receive worker: tick, then the chunk, as the worker feeds it.
    WindowEffects poll(const std::vector<std::uint8_t>& chunk) {
        assembler.pollTick();
        WindowEffects out;
        if (!chunk.empty()) {
            countdown.rearm();
            assembler.feed(chunk.data(), chunk.size(), out);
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
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].text, "IDD_MESSAGE7");
    EXPECT_EQ(out[1].text, "IDD_MESSAGE29");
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

TEST(FrameAssembler, NoiseMisalignsTheFollowingFrameUntilAGap) {
    Assembler a;
    const std::vector<std::uint8_t> noise(9, 0x55);
    // Eight noise bytes are one bad frame; the ninth shifts the valid frame by one byte.
    EXPECT_TRUE(a.poll(noise + bytesOf(kFloorSetAck)).empty());
    EXPECT_EQ(a.assembler.fillIndex(), 1u);

    Assembler b;
    b.poll(noise);
    for (int i = 0; i < 40; ++i) b.countdown.tick();
    EXPECT_EQ(b.poll(bytesOf(kFloorSetAck)).size(), 1u);
}

TEST(FrameAssembler, BadFrameConsumesItsEightBytes) {
    Assembler a;
    ResponseFrame bad = kFloorSetAck;
    bad.bytes[7] ^= 0xFF;
    WindowEffects out = a.poll(bytesOf(bad) + bytesOf(kFloorSetAck));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, "IDD_MESSAGE7");
}

// The resynchronising policy the window can be switched to: a frame whose lead byte or checksum
// is wrong gives up one byte and the search goes on at the next 0x63; the 40-tick drop stays.
struct ResynchronisingAssembler : Assembler {
    FrameAssembler resync{dispatcher, countdown, FramePolicy::resynchronising({kResponseLead})};
    WindowEffects poll(const std::vector<std::uint8_t>& chunk) {
        resync.pollTick();
        WindowEffects out;
        if (!chunk.empty()) {
            countdown.rearm();
            resync.feed(chunk.data(), chunk.size(), out);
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
