// Cutting received bytes into frames by policy: resynchronising on garbage one byte at a time, or
// every eight bytes as they come.

#include <gtest/gtest.h>

#include "tests/support/hex.h"
#include "protocol/frame_stream.h"

namespace liftdesk {
namespace {

using test::hexBytes;

// Byte 7 is the checksum: the first seven bytes sum to 0x349, and 0x49 XOR the lead 0x63 gives 2A.
// The rows below that end in 2B are this frame with its checksum one too high.
const char* const kFloorAnswer = "63 02 12 BF FF F1 23 2A";
const char* const kDeleteAllAnswer = "63 0D 00 0F FF FF FF 1F";
const char* const kFloorRequest = "82 02 12 8F FF FF FF A0";

const FramePolicy kAnswersOnly = FramePolicy::resynchronising({kResponseLead});

// Feeds `chunks` one after the other and collects every frame and every skipped byte.
struct Cut {
    std::vector<std::string> frames;
    // Spaced hex like the frames, so that a row can compare it with a literal. It does not record
    // where between the frames the bytes lay.
    std::string skipped;
};

// Drains the cutter after each chunk, first the finished frames and then the skipped bytes. The
// cutter belongs to the caller and keeps its held bytes afterwards, so a test can call this again
// to go on with the same stream.
Cut cut(FrameStream& cutter, const std::vector<std::string>& chunks) {
    Cut out;
    for (const std::string& chunk : chunks) {
        const std::vector<std::uint8_t> bytes = hexBytes(chunk);
        cutter.feed(bytes.data(), bytes.size());
        while (const auto frame = cutter.next()) out.frames.push_back(frameToHex(*frame));
        const std::vector<std::uint8_t> skipped = cutter.takeSkipped();
        for (const std::uint8_t b : skipped) {
            char text[4];
            std::snprintf(text, sizeof text, out.skipped.empty() ? "%02X" : " %02X", b);
            out.skipped += text;
        }
    }
    return out;
}

TEST(FrameStream, ResynchronisingCutsStreams) {
    const struct {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> frames;
        std::string skipped;
    } rows[] = {
        {"one frame", {kFloorAnswer}, {kFloorAnswer}, ""},
        {"two in one chunk", {std::string(kFloorAnswer) + " " + kDeleteAllAnswer}, {kFloorAnswer, kDeleteAllAnswer}, ""},
        {"split in three", {"63 02 12", "BF FF F1", "23 2A"}, {kFloorAnswer}, ""},
        {"partial only", {"63 02 12 BF"}, {}, ""},
        // Nine bytes of noise, which the window's assembler would never recover from.
        {"noise before", {"01 02 03 04 05 06 07 08 09", kFloorAnswer}, {kFloorAnswer}, "01 02 03 04 05 06 07 08 09"},
        // A bad checksum gives up one byte; the valid frame right behind it is still found.
        {"corrupt then good",
         {std::string("63 02 12 BF FF F1 23 2B ") + kFloorAnswer},
         {kFloorAnswer},
         "63 02 12 BF FF F1 23 2B"},
        {"lead inside noise", {"63 63 00", kDeleteAllAnswer}, {kDeleteAllAnswer}, "63 63 00"},
        {"requests are not answers", {kFloorRequest, kFloorAnswer}, {kFloorAnswer}, "82 02 12 8F FF FF FF A0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FrameStream cutter{kAnswersOnly};
        const Cut got = cut(cutter, row.chunks);
        EXPECT_EQ(got.frames, row.frames);
        // Held bytes are not skipped bytes: "63 02 12 BF" may still become a frame, so that row
        // expects neither. In "lead inside noise" the first eight bytes, 63 63 00 63 0D 00 0F FF,
        // would need 26 at the end, so only the first 63 is given up and the search goes on from
        // the second.
        EXPECT_EQ(got.skipped, row.skipped);
    }
}

TEST(FrameStream, AcceptsRequestsWhenAskedTo) {
    FrameStream cutter{FramePolicy::resynchronising({kResponseLead, kRequestLead})};
    const Cut got = cut(cutter, {std::string(kFloorRequest) + " " + kFloorAnswer});
    EXPECT_EQ(got.frames, (std::vector<std::string>{kFloorRequest, kFloorAnswer}));
}

TEST(FrameStream, ByteByByteEqualsAllAtOnce) {
    // The 63 in the leading noise is a false lead and the closing 63 02 is an unfinished frame, so
    // both cutters should skip FF 63 00 12 and leave the last two bytes out of the result.
    const std::string stream = std::string("FF 63 00 ") + kFloorAnswer + " 12 " + kDeleteAllAnswer + " 63 02";
    FrameStream whole{kAnswersOnly}, single{kAnswersOnly};
    std::vector<std::string> bytes;
    for (const std::uint8_t b : hexBytes(stream)) {
        char text[3];
        std::snprintf(text, sizeof text, "%02X", b);
        bytes.push_back(text);
    }
    const Cut a = cut(whole, {stream});
    const Cut b = cut(single, bytes);
    // Checked against literals first, as two cutters that agree could both be wrong.
    EXPECT_EQ(a.frames, (std::vector<std::string>{kFloorAnswer, kDeleteAllAnswer}));
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.skipped, b.skipped);
}

TEST(FrameStream, ResetDropsAPartialFrame) {
    FrameStream cutter{kAnswersOnly};
    cut(cutter, {"63 02 12 BF"});
    cutter.reset();
    // These four bytes would complete kFloorAnswer if the held 63 02 12 BF had survived, so a
    // partial left behind would show as an extra frame.
    const Cut got = cut(cutter, {"FF F1 23 2A", kDeleteAllAnswer});
    EXPECT_EQ(got.frames, std::vector<std::string>{kDeleteAllAnswer});
    EXPECT_EQ(got.skipped, "FF F1 23 2A");
}

TEST(FrameStream, DropPartialGivesUpTheHeldBytes) {
    FrameStream cutter{kAnswersOnly};
    cut(cutter, {"63 02 12 BF"});
    cutter.dropPartial();
    EXPECT_EQ(cutter.pending(), 0u);
    const Cut got = cut(cutter, {"FF F1 23 2A", kDeleteAllAnswer});
    EXPECT_EQ(got.frames, std::vector<std::string>{kDeleteAllAnswer});
    // Unlike after reset(), the given-up bytes are reported: the next takeSkipped() returns them
    // ahead of the four new ones.
    EXPECT_EQ(got.skipped, "63 02 12 BF FF F1 23 2A");
}

// Every eight bytes form a frame: a bad frame consumes its eight bytes, noise shifts the rest.
TEST(FrameStream, EveryEightBytesCutsWithoutLooking) {
    // With 55 in front, the first eight bytes end at 23 and the 2A is left as the one pending
    // byte. Nothing looks for a lead byte, so later frames would stay shifted too.
    const struct {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> frames;
        std::size_t pending;
    } rows[] = {
        {"one frame", {kFloorAnswer}, {kFloorAnswer}, 0},
        {"bad checksum is still a frame", {"63 02 12 BF FF F1 23 2B", kFloorAnswer}, {"63 02 12 BF FF F1 23 2B", kFloorAnswer}, 0},
        {"one byte of noise shifts the next frame", {std::string("55 ") + kFloorAnswer}, {"55 63 02 12 BF FF F1 23"}, 1},
        {"requests too", {kFloorRequest}, {kFloorRequest}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FrameStream cutter{FramePolicy::everyEightBytes()};
        const Cut got = cut(cutter, row.chunks);
        EXPECT_EQ(got.frames, row.frames);
        EXPECT_EQ(got.skipped, "");
        EXPECT_EQ(cutter.pending(), row.pending);
    }
}

}  // namespace
}  // namespace liftdesk
