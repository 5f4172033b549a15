#pragma once
// The thread that lives while the link is open: it sleeps on the line and a stop event together,
// and on each wake reads what arrived, logs it and feeds the frame assembler. It never waits for
// the window's thread; effects leave through `postEffects`, in frame order.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "window/raw_monitor.h"
#include "transport/line.h"
#include "transport/stop_event.h"
#include "protocol/extension_mode.h"
#include "window/frame_assembler.h"
#include "window/line_tap.h"
#include "protocol/inactivity_countdown.h"
#include "window/response_dispatcher.h"
#include "i18n/text_lookup.h"
#include "window/window_effect.h"

namespace liftdesk {

class ReceiveWorker {
public:
    using PostEffects = std::function<void(WindowEffects&&)>;

    static constexpr std::size_t kReadChunk = 256;

    // `postEffects` runs on the worker thread with each chunk's effects (never empty) and must
    // not block; when the device goes away it gets a last batch holding one LinkLost effect.
    // `countdownArmed` runs on the worker thread when a read rearms a countdown that had run out,
    // so that whoever ticks it (and stops ticking at 0) starts again; it must not block.
    // `asked`, when given, sorts out the answers no request asked for (see ResponseDispatcher).
    ReceiveWorker(Line& line, TextLookup lookup, ExtensionMode& mode, InactivityCountdown& countdown,
                  RawMonitor& monitor, PostEffects postEffects, std::function<void()> countdownArmed = {},
                  RequestsInFlight* asked = nullptr);
    ~ReceiveWorker();  // stops
    ReceiveWorker(const ReceiveWorker&) = delete;
    ReceiveWorker& operator=(const ReceiveWorker&) = delete;

    // Starts the thread on the open port; false when the stop event or the thread cannot be made.
    bool start();
    // Signals the stop event and waits for the thread to end; does nothing when not started.
    void stop();

    // The thread saw the device go away, posted LinkLost and ended.
    bool deviceLost() const { return lost_.load(); }
    // [whole-unit job] While `tap` is set, bytes read go to it instead of the assembler, and a lost
    // device is told to it; nullptr gives the line back to the window. Any thread.
    void divertTo(LineTap* tap);

    // How often the thread has woken from its wait: a measure of idle cost.
    std::uint64_t wakeups() const { return wakeups_.load(std::memory_order_relaxed); }

private:
    void run();

    Line& line_;
    InactivityCountdown& countdown_;
    RawMonitor& monitor_;
    PostEffects postEffects_;
    std::function<void()> countdownArmed_;
    ResponseDispatcher dispatcher_;
    FrameAssembler assembler_;
    std::thread thread_;
    StopEvent stopEvent_;
    std::mutex tapMutex_;      // [whole-unit job] a tap is never fed after divertTo(nullptr) returns
    LineTap* tap_ = nullptr;
    std::atomic<bool> lost_{false};
    std::atomic<std::uint64_t> wakeups_{0};
};

}  // namespace liftdesk
