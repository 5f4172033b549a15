/*
 * Implements the stop and the wait for input on Windows event objects. create makes the event,
 * signal sets it, and waitForInput gathers it with the places' events into one array for a single
 * WaitForMultipleObjects call. The array's order matters: of several signalled events, the lowest
 * index is reported.
 */
#include "transport/stop_event.h"

#include <windows.h>

namespace liftdesk {

bool StopEvent::create() {
    close();
    handle_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);  // manual reset: stays signalled
    return handle_ != nullptr;
}

void StopEvent::close() {
    if (handle_) ::CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
}

bool StopEvent::created() const { return handle_ != nullptr; }

void StopEvent::signal() { ::SetEvent(static_cast<HANDLE>(handle_)); }

WaitEnd waitForInput(WaitPlace* places, std::size_t count, const StopEvent* stop, std::chrono::nanoseconds timeout) {
    // The stop first, so that it wins; unused places are left out.
    HANDLE events[MAXIMUM_WAIT_OBJECTS];
    // Runs parallel to events, because skipped places shift the indexes; slot 0 stays unset when
    // the stop holds it.
    WaitPlace* owners[MAXIMUM_WAIT_OBJECTS];
    DWORD used = 0;
    const bool stoppable = stop && stop->handle();
    if (stoppable) events[used++] = static_cast<HANDLE>(stop->handle());
    for (WaitPlace* p = places; p != places + count; ++p) {
        p->input = p->hungUp = p->room = false;
        if (!p->event) continue;
        if (used == MAXIMUM_WAIT_OBJECTS) return WaitEnd::Failed;
        owners[used] = p;
        events[used++] = static_cast<HANDLE>(p->event);
    }
    if (used == 0) return WaitEnd::Failed;  // nothing could ever end it
    // 1,500,000 ns becomes 2 ms; 0 stays 0, which only polls.
    const DWORD waitMs = timeout.count() < 0 ? INFINITE
                                             : static_cast<DWORD>((timeout.count() + 999'999) / 1'000'000);
    const DWORD woken = ::WaitForMultipleObjects(used, events, FALSE, waitMs);
    if (woken == WAIT_TIMEOUT) return WaitEnd::TimedOut;
    // Also catches WAIT_FAILED, which lies above every valid index.
    if (woken >= WAIT_OBJECT_0 + used) return WaitEnd::Failed;
    const DWORD index = woken - WAIT_OBJECT_0;
    if (stoppable && index == 0) return WaitEnd::Stopped;
    owners[index]->input = true;
    return WaitEnd::Ready;
}

}  // namespace liftdesk
