#include "client/line_transport.h"

#ifndef _WIN32
#include <poll.h>

#include <cerrno>
#endif

namespace liftdesk {

ErrorCode LineTransport::waitWritable() const {
#ifndef _WIN32
    // The line's own write waits up to its limit and a signal does not end that wait: without a
    // stop, or for a line with nothing to poll, the write waits as it always does.
    if (stop_.descriptor < 0 || line_->waitHandle() < 0) return ErrorCode::Other;
    pollfd fds[2] = {{line_->waitHandle(), POLLOUT, 0}, {stop_.descriptor, POLLIN, 0}};
    const int ready = ::poll(fds, 2, Line::kWriteTimeoutMs);
    if (ready < 0 && errno != EINTR) return ErrorCode::Other;  // the write finds out what is wrong
    if (ready < 0 || (fds[1].revents & POLLIN)) return ErrorCode::Interrupted;
    if (ready == 0) return ErrorCode::WriteTimedOut;
#endif
    return ErrorCode::Other;
}

bool LineTransport::send(const std::uint8_t* data, std::size_t count) {
    if (const ErrorCode held = waitWritable(); held != ErrorCode::Other) {
        lastSendError_ = Error{held};
        lastSendError_.subject = line_->name();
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
    return !receivedAny_ && line_->description().network ? ErrorCode::ClosedAtOnce : ErrorCode::LineGone;
}

Error LineTransport::goneError() const {
    Error gone{goneCode()};
    gone.subject = line_->name();
    return gone;
}

Line::Wait LineTransport::wait(int waitMs) const {
#ifdef _WIN32
    return line_->waitReadable(waitMs, stop_.event);
#else
    // A signal that lands just before the wait begins would not cut it short: the stop descriptor,
    // readable from then on, is waited on beside the line's.
    if (stop_.descriptor < 0 || waitMs == 0 || line_->waitHandle() < 0) return line_->waitReadable(waitMs);
    pollfd fds[2] = {{line_->waitHandle(), POLLIN, 0}, {stop_.descriptor, POLLIN, 0}};
    const int ready = ::poll(fds, 2, waitMs);
    if (ready < 0 && errno != EINTR) return Line::Wait::Closed;
    if (ready < 0 || (fds[1].revents & POLLIN)) return Line::Wait::Interrupted;
    if (ready == 0) return Line::Wait::TimedOut;
    // The line is ready: it says how (readable, hung up, gone).
    return line_->waitReadable(0);
#endif
}

long LineTransport::receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) {
    const Line::Wait wait = this->wait(waitMs);
    switch (wait) {
    case Line::Wait::Closed: return -1;
    case Line::Wait::TimedOut:
    case Line::Wait::Interrupted: return 0;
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
