#include <gtest/gtest.h>

#include <chrono>

#include "protocol/frames.h"
#include "protocol/unit_answer.h"
#include "sim/garbage_spray.h"

namespace liftdesk {
namespace {

using namespace std::chrono_literals;

// Each burst ends in an answer frame that passes the checksum, of a code 1 to 13: what a window
// must not take for an answer to a question it asked. Bursts come at the rate asked, not before.
TEST(GarbageSpray, SendsValidLookingAnswersAtTheRateAsked) {
    GarbageSpray spray(100, 7);
    const auto start = GarbageSpray::Clock::now();
    spray.start(start);
    int codes[14] = {};
    for (int i = 0; i < 500; ++i) {
        const auto now = start + i * 10ms;
        const std::vector<std::uint8_t> burst = spray.take(now);
        ASSERT_GE(burst.size(), kFrameSize) << i;
        ASSERT_LE(burst.size(), kFrameSize + 7) << i;
        FrameBytes frame{};
        std::copy(burst.end() - kFrameSize, burst.end(), frame.begin());
        const auto answer = decodeAnswer(frame, PortReading::ByCommand);
        ASSERT_TRUE(answer) << frameToHex(frame);
        ++codes[answer->code];
        EXPECT_TRUE(spray.take(now).empty()) << "a second burst within one period";
    }
    for (int code = 1; code <= 13; ++code) EXPECT_GT(codes[code], 0) << code;
    EXPECT_FALSE(GarbageSpray(0, 1).on());
    EXPECT_TRUE(GarbageSpray(0, 1).take(start).empty());
}

}  // namespace
}  // namespace liftdesk
