#pragma once
// The event that ends a thread's wait on a line: the receive worker sleeps on the line's input and
// this together. An eventfd polled beside the line's descriptor on Linux; a Win32 event handed to
// Line::waitReadable on Windows.

#include "transport/line.h"

namespace liftdesk {

class StopEvent {
public:
    // What ended a wait.
    enum class Wake { Input, HungUp, Stopped, Failed };

    StopEvent() = default;
    ~StopEvent() { close(); }
    StopEvent(const StopEvent&) = delete;
    StopEvent& operator=(const StopEvent&) = delete;

    // False when the system cannot make one.
    bool create();
    void close();
    // Any thread; the next (or current) wait ends with Stopped.
    void signal();

    // Waits without limit for input on `line` or the signal. HungUp: the line closed, its device
    // went away or its peer hung up (bytes may still be queued). Failed: the wait itself broke.
    Wake wait(const Line& line) const;

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

}  // namespace liftdesk
