#include "client/line_transport.h"

namespace liftdesk {

ErrorCode LineTransport::waitWritable() const {
    // The line's own write waits up to its limit and a stop does not end that wait: without a
    // stop, or for a line with nothing to wait on for room (Windows), the write waits as it always does.
    if (!stop_ || line_->waitHandle() < 0) return ErrorCode::Other;
    WaitPlace place;
#ifndef _WIN32
    place.descriptor = line_->waitHandle();
#endif
    place.forInput = false;
    place.forRoom = true;
    switch (waitForInput(&place, 1, stop_, waitLimit(Line::kWriteTimeoutMs))) {
    case WaitEnd::Stopped:
    case WaitEnd::Interrupted: return ErrorCode::Interrupted;
    case WaitEnd::TimedOut: return ErrorCode::WriteTimedOut;
    case WaitEnd::Ready:
    case WaitEnd::Failed: break;  // room, or the write finds out what is wrong
    }
    return ErrorCode::Other;
}

bool LineTransport::send(const std::uint8_t* data, std::size_t count) {
    if (const ErrorCode held = waitWritable(); held != ErrorCode::Other) {
        lastSendError_ = Error::line(held, line_->name());
        return false;
    }
    Result<Done> written = line_->write(data, count);
    if (written) return true;
    lastSendError_ = written.error();
    return false;
}

// The line gives up on a write after its own time-out, whatever the pairing's time-out is.
// A write that failed without the line going away is told as the time-out, its usual cause.
Error LineTransport::sendError() const {
    if (lastSendError_.code == ErrorCode::Interrupted) return lastSendError_;
    if (lastSendError_.code == ErrorCode::LineGone) {
        Error gone = lastSendError_;
        gone.code = goneCode();
        return gone;
    }
    Error timedOut = lastSendError_;
    timedOut.code = ErrorCode::WriteTimedOut;
    return timedOut;
}

ErrorCode LineTransport::goneCode() const {
    if (line_->telnetSeen()) return ErrorCode::TelnetConverter;
    // An RFC 2217 converter that reported its line's speed has answered this client already.
    const bool converterSpoke = receivedAny_ || line_->speed() > 0;
    return !converterSpoke && line_->description().network ? ErrorCode::ClosedAtOnce : ErrorCode::LineGone;
}

Error LineTransport::goneError() const {
    return Error::line(goneCode(), line_->name());
}

long LineTransport::receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) {
    const Line::Wait wait = waitMs == 0 ? line_->waitReadable(0) : line_->waitReadable(waitMs, stop_);
    switch (wait) {
    case Line::Wait::Closed: return -1;
    case Line::Wait::TimedOut:
    case Line::Wait::Interrupted:
    case Line::Wait::Stopped: return 0;
    case Line::Wait::Readable:
    case Line::Wait::HungUp: break;
    }
    const std::size_t n = line_->read(buffer, capacity);
    if (n > 0) {
        receivedAny_ = true;
        return static_cast<long>(n);
    }
    // Woken with nothing to read: the other end hung up or the device went away.
    if (line_->gone() || wait == Line::Wait::HungUp) return -1;
    return 0;
}

}  // namespace liftdesk
