/*
 * Pairs incoming answers with requests by keeping, for each command code, a queue of send times
 * with the oldest in front. Sending appends a time, an answer takes the oldest one off, and times
 * past the lifetime are dropped on the way. One mutex guards the queues and the unframed deadline.
 */
#include "window/requests_in_flight.h"

namespace liftdesk {

// Stops at the first time still alive, so it relies on the queue being in time order; callers hold
// the mutex.
void RequestsInFlight::forgetExpired(std::deque<Clock::time_point>& sent, Clock::time_point now) const {
    while (!sent.empty() && now - sent.front() > lifetime_) sent.pop_front();
}

void RequestsInFlight::sent(std::uint8_t code, Clock::time_point now) {
    if (code == 0 || code >= kCodes) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    auto& waiting = sent_[code];
    forgetExpired(waiting, now);
    // A full queue gives up its oldest time, which keeps its length bounded.
    if (waiting.size() >= kPerCodeLimit) waiting.pop_front();
    waiting.push_back(now);
}

void RequestsInFlight::sentUnframed(Clock::time_point now) {
    const std::lock_guard<std::mutex> lock(mutex_);
    unframedUntil_ = now + lifetime_;
}

bool RequestsInFlight::answered(std::uint8_t code, Clock::time_point now) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (code > 0 && code < kCodes) {
        auto& waiting = sent_[code];
        forgetExpired(waiting, now);
        if (!waiting.empty()) {
            waiting.pop_front();
            return true;
        }
    }
    // The unframed deadline is not used up by an answer: until it passes, any code is accepted,
    // even one outside the table.
    return now <= unframedUntil_;
}

void RequestsInFlight::clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto& waiting : sent_) waiting.clear();
    unframedUntil_ = {};
}

// Counts framed requests only; an open unframed period does not show here.
std::size_t RequestsInFlight::awaited(std::uint8_t code, Clock::time_point now) {
    if (code == 0 || code >= kCodes) return 0;
    const std::lock_guard<std::mutex> lock(mutex_);
    forgetExpired(sent_[code], now);
    return sent_[code].size();
}

}  // namespace liftdesk
