#pragma once
// The thread that lives while the link is open: it sleeps on the line and a stop event together,
// and on each wake reads what arrived, logs it and feeds the frame assembler. It never waits for
// the session's home thread; answers leave through `Events::answers`, in frame order.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "protocol/extension_mode.h"
#include "protocol/inactivity_countdown.h"
#include "session/frame_assembler.h"
#include "session/line_tap.h"
#include "session/link_answer.h"
#include "session/raw_monitor.h"
#include "transport/line.h"
#include "transport/stop_event.h"

namespace liftdesk {

class ReceiveWorker {
public:
    static constexpr std::size_t kReadChunk = 256;

    // Each runs on the worker thread and must not block.
    struct Events {
        std::function<void(LinkAnswers&&)> answers;  // each chunk's answers (never empty)
        // The device went away (`reason`: which line, for the log); the worker ends after it.
        std::function<void(std::string reason)> lost;
        // A read rearmed a countdown that had run out, so that whoever ticks it (and stops
        // ticking at 0) starts again.
        std::function<void()> countdownArmed;
    };

    // `asked`, when given, sorts out the answers no request asked for (see AnswerReader).
    ReceiveWorker(Line& line, ExtensionMode& mode, InactivityCountdown& countdown, RawMonitor& monitor, Events events,
                  RequestsInFlight* asked = nullptr);
    ~ReceiveWorker();  // stops
    ReceiveWorker(const ReceiveWorker&) = delete;
    ReceiveWorker& operator=(const ReceiveWorker&) = delete;

    // Starts the thread on the open port; false when the stop event or the thread cannot be made.
    bool start();
    // Signals the stop event and waits for the thread to end; does nothing when not started.
    void stop();

    // The thread saw the device go away, told `lost` and ended.
    bool deviceLost() const { return lost_.load(); }
    // [whole-unit job] While `tap` is set, bytes read go to it instead of the assembler, and a lost
    // device is told to it; nullptr gives the line back to the session. Any thread.
    void divertTo(LineTap* tap);

    // How often the thread has woken from its wait: a measure of idle cost.
    std::uint64_t wakeups() const { return wakeups_.load(std::memory_order_relaxed); }

private:
    void run();

    Line& line_;
    InactivityCountdown& countdown_;
    RawMonitor& monitor_;
    Events events_;
    AnswerReader reader_;
    FrameAssembler assembler_;
    std::thread thread_;
    StopEvent stopEvent_;
    std::mutex tapMutex_;      // [whole-unit job] a tap is never fed after divertTo(nullptr) returns
    LineTap* tap_ = nullptr;
    std::atomic<bool> lost_{false};
    std::atomic<std::uint64_t> wakeups_{0};
};

}  // namespace liftdesk
