#include "sim/garbage_spray.h"

#include <algorithm>

#include "protocol/frames.h"
#include "protocol/unit_commands.h"

namespace liftdesk {

GarbageSpray::GarbageSpray(int perSecond, std::uint32_t seed) : perSecond_(perSecond), random_(seed) {
    if (perSecond_ > 0) period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / perSecond_;
}

std::vector<std::uint8_t> GarbageSpray::take(Clock::time_point now) {
    std::vector<std::uint8_t> burst;
    if (!on() || now < due_) return burst;
    // Bursts missed while the reader was slow are not made up: the line stays at the rate asked.
    due_ = std::max(due_ + period_, now);
    // Any command of the unit's table, each as likely.
    std::uniform_int_distribution<int> byte(0, 255), noise(0, 7), command(0, static_cast<int>(kCommands.size()) - 1);
    for (int i = noise(random_); i > 0; --i) burst.push_back(static_cast<std::uint8_t>(byte(random_)));
    FrameBytes frame{};
    frame[0] = kResponseLead;
    frame[1] = kCommands[static_cast<std::size_t>(command(random_))].code;
    for (std::size_t i = 2; i < kFrameSize - 1; ++i) frame[i] = static_cast<std::uint8_t>(byte(random_));
    sealFrame(frame);
    burst.insert(burst.end(), frame.begin(), frame.end());
    return burst;
}

}  // namespace liftdesk
