#pragma once
// Carries the receive worker's window effects to the window's thread, in the order they were
// posted. Any thread may post; the window's thread is woken through its event loop and pops them
// one at a time, so an effect that opens a modal notice lets the later ones through in order.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "window/window_effect.h"
#include "ui/wake_signal.h"

namespace liftdesk {

class EffectQueue {
public:
    // onReady runs on the thread that creates the queue whenever effects may be waiting.
    explicit EffectQueue(std::function<void()> onReady);
    ~EffectQueue();
    EffectQueue(const EffectQueue&) = delete;
    EffectQueue& operator=(const EffectQueue&) = delete;

    void post(WindowEffects&& effects);  // any thread; never waits for the window
    bool pop(WindowEffect& out);         // the window's thread; false when none is waiting

private:
    std::mutex mutex_;
    std::deque<WindowEffect> queue_;
    WakeSignal wake_;
};

}  // namespace liftdesk
