#pragma once
// The --spray-garbage fault: a line that is never quiet. At the rate asked for, a burst of random
// bytes and one answer frame of a random code that passes the checksum, as a broken unit, a noisy
// cable or a hostile network peer would send them, unasked. Pure: the server asks when the next
// burst is due and sends what it is given.

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace liftdesk {

class GarbageSpray {
public:
    using Clock = std::chrono::steady_clock;

    // `perSecond` bursts a second; 0: never.
    GarbageSpray(int perSecond, std::uint32_t seed);

    bool on() const { return perSecond_ > 0; }
    Clock::time_point due() const { return due_; }
    // The burst due at `now` (empty before it is due), and the next one scheduled.
    std::vector<std::uint8_t> take(Clock::time_point now);
    // Starts the schedule at `now`.
    void start(Clock::time_point now) { due_ = now; }

private:
    int perSecond_;
    Clock::duration period_{};
    Clock::time_point due_{};
    std::minstd_rand random_;
};

}  // namespace liftdesk
