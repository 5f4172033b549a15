// Cutting received bytes into frames, resynchronising on garbage one byte at a time.

#include <gtest/gtest.h>

#include "cli/frame_cutter.h"
#include "hex_bytes.h"

namespace liftdesk {
namespace {

using test::hexBytes;

// Feeds byte streams written as hex to a FrameCutter and compares the frames it finds and the
// bytes it gives up. The helper cut() drives it in a fixed cycle for each chunk: feed, take frames
// until none is left, then collect the skipped bytes. The cutter keeps an unfinished frame between
// chunks, which the tests of split input and of reset depend on.
const char* const kFloorAnswer = "63 02 12 BF FF F1 23 2A";
const char* const kDeleteAllAnswer = "63 0D 00 0F FF FF FF 1F";
// Starts with 82 where the answers start with 63; a cutter made without arguments passes over it
// byte by byte.
const char* const kFloorRequest = "82 02 12 8F FF FF FF A0";

// Feeds `chunks` one after the other and collects every frame and every skipped byte.
struct Cut {
    std::vector<std::string> frames;
    // Joined over the chunks with single spaces, so it compares directly with hex text in a table.
    std::string skipped;
};

// The cutter is taken by reference: bytes still waiting at the end of one call are there for the
// next.
Cut cut(FrameCutter& cutter, const std::vector<std::string>& chunks) {
    Cut out;
    for (const std::string& chunk : chunks) {
        const std::vector<std::uint8_t> bytes = hexBytes(chunk);
        cutter.feed(bytes.data(), bytes.size());
        while (const auto frame = cutter.next()) out.frames.push_back(frameToHex(*frame));
        const std::vector<std::uint8_t> skipped = cutter.takeSkipped();
        for (const std::uint8_t b : skipped) {
            char text[4];
            // Four characters are just enough: a space, two hex digits and the terminating null.
            std::snprintf(text, sizeof text, out.skipped.empty() ? "%02X" : " %02X", b);
            out.skipped += text;
        }
    }
    return out;
}

TEST(FrameCutter, CutsStreams) {
    // A partial frame counts neither as a frame nor as skipped, since its remaining bytes may
    // still come. In "lead inside noise" both 63s look like a start and have to be given up before
    // the real one is reached.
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
        // New for each row, or the bytes left waiting by "partial only" would run into the next
        // row.
        FrameCutter cutter;
        const Cut got = cut(cutter, row.chunks);
        EXPECT_EQ(got.frames, row.frames);
        EXPECT_EQ(got.skipped, row.skipped);
    }
}

// The same kinds of bytes as in the last table row, but with both leads allowed the request comes
// out as a frame, in stream order.
TEST(FrameCutter, AcceptsRequestsWhenAskedTo) {
    FrameCutter cutter({kResponseLead, kRequestLead});
    const Cut got = cut(cutter, {std::string(kFloorRequest) + " " + kFloorAnswer});
    EXPECT_EQ(got.frames, (std::vector<std::string>{kFloorRequest, kFloorAnswer}));
}

TEST(FrameCutter, ByteByByteEqualsAllAtOnce) {
    // Noise with a false start, a frame, one stray byte, a second frame, and two bytes that begin
    // a frame which never completes.
    const std::string stream = std::string("FF 63 00 ") + kFloorAnswer + " 12 " + kDeleteAllAnswer + " 63 02";
    FrameCutter whole, single;
    std::vector<std::string> bytes;
    for (const std::uint8_t b : hexBytes(stream)) {
        char text[3];
        std::snprintf(text, sizeof text, "%02X", b);
        bytes.push_back(text);
    }
    const Cut a = cut(whole, {stream});
    const Cut b = cut(single, bytes);
    // Spelled out so that the comparison below cannot pass on two equally wrong results.
    EXPECT_EQ(a.frames, (std::vector<std::string>{kFloorAnswer, kDeleteAllAnswer}));
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.skipped, b.skipped);
}

TEST(FrameCutter, ResetDropsAPartialFrame) {
    FrameCutter cutter;
    cut(cutter, {"63 02 12 BF"});
    cutter.reset();
    // These four bytes are the rest of the floor answer begun above; without the reset they would
    // complete it, and it would come out as a frame.
    const Cut got = cut(cutter, {"FF F1 23 2A", kDeleteAllAnswer});
    EXPECT_EQ(got.frames, std::vector<std::string>{kDeleteAllAnswer});
    // The four bytes dropped by reset are not reported as skipped; just those fed afterwards are.
    EXPECT_EQ(got.skipped, "FF F1 23 2A");
}

}  // namespace
}  // namespace liftdesk
