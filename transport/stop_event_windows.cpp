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

void StopEvent::signal() { ::SetEvent(static_cast<HANDLE>(handle_)); }

StopEvent::Wake StopEvent::wait(const Line& line) const {
    switch (line.waitReadable(-1, handle_)) {
    case Line::Wait::Readable:
        return Wake::Input;
    case Line::Wait::Interrupted:
        return Wake::Stopped;
    case Line::Wait::HungUp:
    case Line::Wait::Closed:  // closed or gone: the read that follows tells which
        return Wake::HungUp;
    case Line::Wait::TimedOut:
        break;
    }
    return Wake::Failed;
}

}  // namespace liftdesk
