#pragma once
// Stands in for the window's queue: collects what the receive worker posts, in order, and lets a
// test wait for it. Waits give up after five seconds, as a guard against a hang.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "window/window_effect.h"

namespace liftdesk::test {

constexpr auto kPatience = std::chrono::seconds(5);

// Polls `condition` until it holds or patience runs out; returns whether it held.
inline bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class EffectSink {
public:
    std::function<void(WindowEffects&&)> poster() {
        return [this](WindowEffects&& batch) {
            std::lock_guard<std::mutex> lock(mutex_);
            for (auto& e : batch) effects_.push_back(std::move(e));
            changed_.notify_all();
        };
    }

    // Everything posted so far, once at least `count` effects have come.
    WindowEffects waitFor(std::size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, kPatience, [&] { return effects_.size() >= count; });
        return effects_;
    }

    WindowEffects effects() {
        std::lock_guard<std::mutex> lock(mutex_);
        return effects_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    WindowEffects effects_;
};

}  // namespace liftdesk::test
