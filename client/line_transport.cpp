#include "client/line_transport.h"

namespace liftdesk {

bool LineTransport::send(const std::uint8_t* data, std::size_t count) {
    Result<Done> written = line_->write(data, count);
    if (written) return true;
    lastSendError_ = written.error();
    return false;
}

// The line gives up on a write after its own time-out, whatever the pairing's time-out is.
// A write that failed without the line going away is told as the time-out, its usual cause.
Error LineTransport::sendError() const {
    if (lastSendError_.code == ErrorCode::LineGone) return lastSendError_;
    Error timedOut = lastSendError_;
    timedOut.code = ErrorCode::WriteTimedOut;
    return timedOut;
}

long LineTransport::receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) {
    const Line::Wait wait = line_->waitReadable(waitMs, stopEvent_);
    switch (wait) {
    case Line::Wait::Closed: return -1;
    case Line::Wait::TimedOut:
    case Line::Wait::Interrupted: return 0;
    case Line::Wait::Readable:
    case Line::Wait::HungUp: break;
    }
    const std::size_t n = line_->read(buffer, capacity);
    if (n > 0) return static_cast<long>(n);
    // Woken with nothing to read: the other end hung up or the device went away.
    if (line_->gone() || wait == Line::Wait::HungUp) return -1;
    return 0;
}

}  // namespace liftdesk
