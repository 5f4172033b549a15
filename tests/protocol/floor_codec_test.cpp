// The floor an answer carries: the last n of its six nibbles as upper-case hex, n from bits 4-6 of
// byte 3 (at most 6).
#include <gtest/gtest.h>

#include "protocol/floor_codec.h"

namespace liftdesk {
namespace {

struct FloorTextCase {
    std::uint8_t flags, b4, b5, b6;
    const char* text;
};

TEST(FloorCodec, FloorTextIsTheLastNibblesInUpperCaseHex) {
    const FloorTextCase cases[] = {
        {0x9F, 0xFF, 0xFF, 0xF3, "3"},        {0xBF, 0xFF, 0xF1, 0x23, "123"},
        {0xEF, 0x12, 0x34, 0x56, "123456"},   {0xFF, 0xAB, 0xCD, 0xEF, "ABCDEF"},  // 7 reads as 6
        {0x0F, 0x12, 0x34, 0x56, ""},         {0xAF, 0x00, 0x00, 0x0A, "0A"},
        {0xDF, 0x9F, 0xA0, 0x01, "FA001"},
    };
    for (const FloorTextCase& c : cases) {
        FrameBytes frame{};
        frame[3] = c.flags;
        frame[4] = c.b4;
        frame[5] = c.b5;
        frame[6] = c.b6;
        EXPECT_EQ(floorTextOf(frame), c.text) << std::hex << int(c.flags);
    }
}

TEST(FloorCodec, PackedFloorReadsBackAsItsDigits) {
    for (const char* digits : {"1", "42", "12345", "99999"}) {
        PackedFloor packed{};
        ASSERT_TRUE(packFloor(digits, packed)) << digits;
        FrameBytes frame{};
        frame[3] = packed.flags;
        for (int b = 0; b < 3; ++b) frame[4 + b] = packed.digits[b];
        EXPECT_EQ(floorTextOf(frame), digits);
    }
}

}  // namespace
}  // namespace liftdesk
