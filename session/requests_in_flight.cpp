/*
 * Matches answers to requests by command code through one queue of send times per code: sent adds
 * at the back, answered takes the oldest from the front. Typed bytes instead open a time window
 * covering every code. The public methods hold the mutex; the helpers rely on that.
 */
#include "session/requests_in_flight.h"

namespace liftdesk {

// Relies on times pushed in rising order: the scan stops at the first still young enough.
void RequestsInFlight::forgetExpired(std::deque<Clock::time_point>& sent, Clock::time_point now) const {
    while (!sent.empty() && now - sent.front() > lifetime_) sent.pop_front();
}

std::deque<RequestsInFlight::Clock::time_point>* RequestsInFlight::waitingFor(std::uint8_t code) {
    // The command's offset in kCommands is its queue's index in sent_.
    const CommandSpec* command = findCommand(code);
    return command ? &sent_[static_cast<std::size_t>(command - kCommands.data())] : nullptr;
}

void RequestsInFlight::sent(std::uint8_t code, Clock::time_point now) {
    const std::lock_guard<std::mutex> lock(mutex_);
    auto* waiting = waitingFor(code);
    if (!waiting) return;
    forgetExpired(*waiting, now);
    if (waiting->size() >= kPerCodeLimit) waiting->pop_front();
    waiting->push_back(now);
}

void RequestsInFlight::sentUnframed(Clock::time_point now) {
    const std::lock_guard<std::mutex> lock(mutex_);
    unframedUntil_ = now + lifetime_;
}

bool RequestsInFlight::answered(std::uint8_t code, Clock::time_point now) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (auto* waiting = waitingFor(code)) {
        forgetExpired(*waiting, now);
        if (!waiting->empty()) {
            waiting->pop_front();
            return true;
        }
    }
    // No request of this code waits; the unframed window admits any number of answers until it
    // ends.
    return now <= unframedUntil_;
}

void RequestsInFlight::clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto& waiting : sent_) waiting.clear();
    unframedUntil_ = {};
}

std::size_t RequestsInFlight::awaited(std::uint8_t code, Clock::time_point now) {
    const std::lock_guard<std::mutex> lock(mutex_);
    auto* waiting = waitingFor(code);
    if (!waiting) return 0;
    forgetExpired(*waiting, now);
    return waiting->size();
}

}  // namespace liftdesk
