#pragma once
// What the window has asked the unit and not yet heard back about: the command code of every
// request sent, kept until an answer of that code takes it or its time runs out. An answer no
// request asked for (a noisy line, a flood, a second answer to one request) is told apart by it.
// Thread-safe: the window's thread records, the receive worker asks.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>

#include "protocol/unit_commands.h"

namespace liftdesk {

class RequestsInFlight {
public:
    using Clock = std::chrono::steady_clock;
    // Entries older than `lifetime` are forgotten: an answer after that is no longer awaited.
    static constexpr std::chrono::milliseconds kDefaultLifetime{15000};
    // At most this many requests of one code are awaited; older ones make room.
    static constexpr std::size_t kPerCodeLimit = 64;

    explicit RequestsInFlight(std::chrono::milliseconds lifetime = kDefaultLifetime) : lifetime_(lifetime) {}

    // A request of `code` has been sent. A code that is no command of the unit is awaited by nobody.
    void sent(std::uint8_t code, Clock::time_point now = Clock::now());
    // Bytes the technician typed have been sent: any answer within the lifetime counts as asked for.
    void sentUnframed(Clock::time_point now = Clock::now());
    // An answer of `code` has arrived: true, and the oldest request of that code forgotten, when one
    // was awaited; false for an answer nobody asked for.
    bool answered(std::uint8_t code, Clock::time_point now = Clock::now());
    // The link closed: nothing is awaited any more.
    void clear();
    // Requests of `code` still awaited.
    std::size_t awaited(std::uint8_t code, Clock::time_point now = Clock::now());

private:
    // The requests of a code awaited, or nullptr for a code that is no command of the unit.
    std::deque<Clock::time_point>* waitingFor(std::uint8_t code);
    void forgetExpired(std::deque<Clock::time_point>& sent, Clock::time_point now) const;

    const std::chrono::milliseconds lifetime_;
    std::mutex mutex_;
    std::array<std::deque<Clock::time_point>, kCommandCount> sent_;  // in the order of kCommands
    Clock::time_point unframedUntil_{};
};

}  // namespace liftdesk
