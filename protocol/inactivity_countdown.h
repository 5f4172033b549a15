#pragma once
// The receive inactivity countdown: set to 40 whenever a read returns data (receive worker),
// lowered by one on each 100 ms tick of the window's timer while above 0. A partial frame is
// dropped at the first poll after it reaches 0, i.e. after about four seconds without data.

#include <atomic>
#include <cstdint>

namespace liftdesk {

class InactivityCountdown {
public:
    static constexpr std::uint8_t kRearmTicks = 40;

    // True when the count was 0: whoever ticks may have stopped and must start again.
    bool rearm() { return value_.exchange(kRearmTicks, std::memory_order_relaxed) == 0; }

    // Lowers the count by one unless it is already 0; safe against a concurrent rearm.
    void tick() {
        std::uint8_t v = value_.load(std::memory_order_relaxed);
        while (v > 0 && !value_.compare_exchange_weak(v, static_cast<std::uint8_t>(v - 1),
                                                      std::memory_order_relaxed)) {
        }
    }

    bool expired() const { return value_.load(std::memory_order_relaxed) == 0; }
    std::uint8_t value() const { return value_.load(std::memory_order_relaxed); }

private:
    std::atomic<std::uint8_t> value_{0};
};

}  // namespace liftdesk
