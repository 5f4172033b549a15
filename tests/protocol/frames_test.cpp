// The checksum every frame carries in byte 7: ((b0 + ... + b6) mod 256) XOR b0. Expected bytes
// are worked out by hand from that rule, not by the code under test.
#include <gtest/gtest.h>

#include "protocol/frames.h"
#include "tests/support/hex.h"

namespace liftdesk {
namespace {

using test::hexFrame;

// Whole frames, checksum included, as the unit and the window exchange them.
const char* const kSealedFrames[] = {
    "82 02 12 8F FF FF FF A0",  // get floor 12
    "82 0D 00 0F FF FF FF 19",  // delete-all
    "63 02 12 BF FF F1 23 2A",  // port 12 holds floor 123
    "63 0B FF AF FF FF 42 3F",  // the sum wraps past 256 four times
    "00 00 00 00 00 00 00 00",  // no lead byte to XOR with
    "FF FF FF FF FF FF FF 06",  // every byte at its highest
};

TEST(FrameChecksum, KnownFramesCarryTheirChecksumAndSealingWritesIt) {
    for (const char* hex : kSealedFrames) {
        SCOPED_TRACE(hex);
        const FrameBytes frame = hexFrame(hex);
        EXPECT_EQ(frameChecksum(frame), frame[7]);
        EXPECT_TRUE(hasMatchingChecksum(frame));
        FrameBytes unsealed = frame;
        unsealed[7] = static_cast<std::uint8_t>(~frame[7]);
        sealFrame(unsealed);
        EXPECT_EQ(unsealed, frame);
    }
}

// Any one byte after the lead changed, whatever its new value, and the frame no longer checks out.
// (The lead itself is both summed and XORed, so some changes to it cancel out: readers check it on
// its own.)
TEST(FrameChecksum, AnyOneByteAfterTheLeadChangedIsRefused) {
    for (const char* hex : kSealedFrames) {
        const FrameBytes frame = hexFrame(hex);
        for (std::size_t at = 1; at < kFrameSize; ++at) {
            for (int delta = 1; delta < 256; ++delta) {
                FrameBytes changed = frame;
                changed[at] = static_cast<std::uint8_t>(changed[at] + delta);
                ASSERT_FALSE(hasMatchingChecksum(changed))
                    << hex << ": byte " << at << " + " << delta;
            }
        }
    }
}

// The lead byte is XORed in after the sum: a checksum that is only the sum is wrong.
TEST(FrameChecksum, IsNotThePlainSum) {
    EXPECT_FALSE(hasMatchingChecksum(hexFrame("82 02 12 8F FF FF FF 22")));
    EXPECT_FALSE(hasMatchingChecksum(hexFrame("63 02 12 BF FF F1 23 49")));
}

TEST(FrameBuilders, PutTheLeadAndFieldsInPlaceAndSealTheFrame) {
    EXPECT_EQ(frameToHex(RequestFrame::create(CMD_FLOOR_QUERY, 0x12).bytes),
              "82 02 12 8F FF FF FF A0");
    EXPECT_EQ(frameToHex(RequestFrame::create(CMD_EXT_DELETE, 0x00, kDeleteAllFlags).bytes),
              "82 0D 00 0F FF FF FF 19");
    EXPECT_EQ(
        frameToHex(ResponseFrame::create(CMD_FLOOR_QUERY, 0x12, 0xBF, 0xFF, 0xF1, 0x23).bytes),
        "63 02 12 BF FF F1 23 2A");
    EXPECT_EQ(frameToHex(ResponseFrame::create(CMD_DOCKING_MODE, 0x02).bytes),
              "63 08 02 FF FF FF FF 0A");
}

}  // namespace
}  // namespace liftdesk
