/*
 * Passes a job's writes to the port and queues incoming bytes between two threads: feed appends
 * them, receive waits and takes them out. One mutex guards the queue and both flags, and the
 * waiting side is notified after the lock is released.
 */
#include "session/line_tap.h"

#include <chrono>

namespace liftdesk {

bool LineTap::send(const std::uint8_t* data, std::size_t count) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (gone_) return false;
    }
    // Called without the lock, so a slow write does not hold up feed; a short write counts as
    // failure.
    return writer_ && writer_(data, count) == count;
}

long LineTap::receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait_for(lock, std::chrono::milliseconds(waitMs > 0 ? waitMs : 0),
                      [this] { return !bytes_.empty() || gone_ || stopped_; });
    // Bytes still queued are delivered before a lost line is reported as -1; a stop with nothing
    // queued looks like a timeout, 0.
    if (bytes_.empty()) return gone_ ? -1 : 0;
    std::size_t n = 0;
    while (n < capacity && !bytes_.empty()) {
        buffer[n++] = bytes_.front();
        bytes_.pop_front();
    }
    return static_cast<long>(n);
}

Error LineTap::sendError() const {
    return Error{gone() ? ErrorCode::LineGone : ErrorCode::LineWriteFailed};
}

void LineTap::feed(const std::uint8_t* data, std::size_t count) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        bytes_.insert(bytes_.end(), data, data + count);
    }
    arrived_.notify_one();
}

void LineTap::stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    arrived_.notify_one();
}

void LineTap::lineGone() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        gone_ = true;
    }
    arrived_.notify_one();
}

}  // namespace liftdesk

namespace liftdesk {

bool LineTap::gone() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return gone_;
}

}  // namespace liftdesk
