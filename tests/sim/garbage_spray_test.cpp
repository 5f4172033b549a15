#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "protocol/frames.h"
#include "protocol/unit_answer.h"
#include "protocol/unit_commands.h"
#include "sim/garbage_spray.h"

namespace liftdesk {
namespace {

using namespace std::chrono_literals;

// Each burst ends in an answer frame that passes the checksum, of a command of the unit: what a window
// must not take for an answer to a question it asked. Bursts come at the rate asked, not before.
TEST(GarbageSpray, SendsValidLookingAnswersAtTheRateAsked) {
    GarbageSpray spray(100, 7);
    const auto start = GarbageSpray::Clock::now();
    spray.start(start);
    std::map<std::uint8_t, int> codes;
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
    for (const CommandSpec& command : kCommands) EXPECT_GT(codes[command.code], 0) << int{command.code};
    EXPECT_FALSE(GarbageSpray(0, 1).on());
    EXPECT_TRUE(GarbageSpray(0, 1).take(start).empty());
}

}  // namespace
}  // namespace liftdesk
