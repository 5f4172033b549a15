#pragma once
// Stands in for the window's queue: collects what the receive worker posts, in order, and lets a
// test wait for it. Waits give up after the tests' one patience limit, as a guard against a hang.

#include <condition_variable>
#include <functional>
#include <mutex>

#include "tests/support/eventually.h"
#include "window/window_effect.h"

namespace liftdesk::test {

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
