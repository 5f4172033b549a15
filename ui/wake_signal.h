#pragma once
// Wakes the thread that created it, through its Qt event loop, from any thread. Wake-ups raised
// while one is still pending merge into one. The platform seam of the window's thread hand-over:
// an eventfd with a QSocketNotifier on Linux (wake_signal_eventfd.cpp), an auto-reset event with a
// QWinEventNotifier on Windows (wake_signal_windows.cpp).

#include <functional>
#include <memory>

namespace liftdesk {

class WakeSignal {
public:
    explicit WakeSignal(std::function<void()> onWake);  // onWake runs on the creating thread
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    void raise();  // any thread; never waits

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace liftdesk
