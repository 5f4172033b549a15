#pragma once
// The one wait for "input or stop", and the one thing that stops it. Every thread that sleeps on a
// line (the window's receive worker, liftctl's wait for an answer, the simulated unit's server)
// waits here: on Linux a ppoll of its descriptors beside the stop's eventfd, on Windows a wait on
// its event handles beside the stop's event. The stop wins over input that is ready at once.

#include <chrono>
#include <cstddef>

#include "transport/line.h"

namespace liftdesk {

class StopEvent {
public:
    StopEvent() = default;
    ~StopEvent() { close(); }
    StopEvent(const StopEvent&) = delete;
    StopEvent& operator=(const StopEvent&) = delete;

    // False when the system cannot make one.
    bool create();
    void close();
    // Any thread, and (Linux) a signal handler: the next or current wait ends with Stopped, and so
    // does every wait after it.
    void signal();
    bool created() const;

#ifdef _WIN32
    void* handle() const { return handle_; }  // a manual-reset event
#else
    int descriptor() const { return fd_; }  // an eventfd, readable once signalled
#endif

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

// One thing a wait watches. Linux: a descriptor, for input and/or room to write. Windows: an event
// handle, signalled by input (`forRoom` is not waited for there). Unused places (no descriptor or
// event) are skipped.
struct WaitPlace {
#ifdef _WIN32
    void* event = nullptr;
#else
    int descriptor = -1;
#endif
    bool forInput = true;
    bool forRoom = false;
    // What the wait found at this place. Windows tells only the first place that is ready.
    bool input = false;   // input is there, or its end (hung up, failed): a read tells which
    bool hungUp = false;  // the other end hung up or the descriptor failed (Linux)
    bool room = false;    // takes output again (Linux)
};

enum class WaitEnd { Ready, Stopped, TimedOut, Interrupted, Failed };

// Waits until a place is ready, `stop` (may be null) is signalled or `timeout` has passed (negative:
// without limit; Windows rounds it up to whole milliseconds, so nothing is done early). Stopped
// when the stop is signalled, whatever else is ready; Interrupted when a signal (Linux) cut the wait
// short; Failed when the wait itself broke. The places' findings are cleared first, set on Ready.
WaitEnd waitForInput(WaitPlace* places, std::size_t count, const StopEvent* stop, std::chrono::nanoseconds timeout);

// The timeout of a wait given in milliseconds (negative: without limit).
inline std::chrono::nanoseconds waitLimit(int waitMs) {
    return waitMs < 0 ? std::chrono::nanoseconds(-1) : std::chrono::nanoseconds(std::chrono::milliseconds(waitMs));
}

// A line's wait as the wait on its one place ended.
Line::Wait waitEndOf(WaitEnd end, const WaitPlace& place);

}  // namespace liftdesk
