#pragma once
// A line to a scripted unit, on a clock of its own: an answer becomes readable when the clock
// reaches its arrival time, and a wait with nothing due moves the clock on instead of sleeping.

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/transport.h"
#include "protocol/frames.h"
#include "tests/support/hex.h"

namespace liftdesk::test {

class FakeTransport : public Transport {
public:
    using Clock = std::chrono::steady_clock;
    // The bytes the unit sends back for a request (empty: no answer).
    using Responder = std::function<Bytes(const FrameBytes& request)>;

    explicit FakeTransport(Responder responder = {}) : responder_(std::move(responder)) {}

    bool send(const std::uint8_t* data, std::size_t count) override {
        FrameBytes frame{};
        std::copy_n(data, std::min(count, frame.size()), frame.begin());
        sent.push_back(frame);
        if (failSends || static_cast<int>(sent.size()) <= failFirstSends) return false;
        if (responder_) arrive(responder_(frame), answerDelayMs);
        return true;
    }

    Error sendError() const override { return Error{sendFailure}; }

    long receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) override {
        if (gone) return -1;
        // A wait without a limit (-1) lasts until the next arrival; with none on its way it ends
        // at once, as a wait cut short would.
        const Clock::time_point until =
            waitMs >= 0 ? now + std::chrono::milliseconds(waitMs)
                        : (incoming_.empty() ? now : std::max(now, incoming_.front().first));
        if (incoming_.empty() || incoming_.front().first > until) {
            now = until;
            return 0;
        }
        now = std::max(now, incoming_.front().first);
        std::size_t n = 0;
        while (n < capacity && n < chunkSize && !incoming_.empty() && incoming_.front().first <= now) {
            buffer[n++] = incoming_.front().second;
            incoming_.pop_front();
        }
        return static_cast<long>(n);
    }

    // Bytes that reach the reader `delayMs` from now, after whatever is already on its way.
    void arrive(const Bytes& bytes, int delayMs = 0) {
        const Clock::time_point at = now + std::chrono::milliseconds(delayMs);
        for (const std::uint8_t b : bytes) incoming_.emplace_back(at, b);
        std::stable_sort(incoming_.begin(), incoming_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    std::function<Clock::time_point()> clock() {
        return [this] { return now; };
    }

    std::vector<FrameBytes> sent;
    Clock::time_point now{};
    int answerDelayMs = 0;
    std::size_t chunkSize = 256;
    bool failSends = false;
    int failFirstSends = 0;       // only the first N sends fail
    ErrorCode sendFailure = ErrorCode::LineWriteFailed;  // why a failed send failed
    bool gone = false;

private:
    Responder responder_;
    std::deque<std::pair<Clock::time_point, std::uint8_t>> incoming_;
};

}  // namespace liftdesk::test
