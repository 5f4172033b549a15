#pragma once
// The open line lent to a whole-unit job: a client Transport whose writes go to the port and whose
// reads take the bytes the receive worker hands over while the job holds the line (instead of
// reading them as the session's answers). The one place where the session's line meets the unit
// client.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "client/transport.h"

namespace liftdesk {

class LineTap : public Transport {
public:
    // Writes to the port; returns the count the port took.
    using Writer = std::function<std::size_t(const std::uint8_t* data, std::size_t count)>;

    explicit LineTap(Writer writer) : writer_(std::move(writer)) {}

    // The job's thread.
    bool send(const std::uint8_t* data, std::size_t count) override;
    long receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) override;
    // A write refused because the line went away says so.
    Error sendError() const override;

    // The receive worker's thread; never waits for the job.
    void feed(const std::uint8_t* data, std::size_t count);
    void lineGone();  // every later receive returns -1 once the bytes before are taken
    bool gone() const;

    // Any thread (the job's Cancel): the wait in hand and every later one end at once, with what
    // has arrived or nothing.
    void stop();

    // The hooks a whole-unit job takes beside this Transport: stop() and gone().
    std::function<void()> stopper() { return [this] { stop(); }; }
    std::function<bool()> goneTeller() const { return [this] { return gone(); }; }

private:
    Writer writer_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::uint8_t> bytes_;
    bool gone_ = false;
    bool stopped_ = false;
};

}  // namespace liftdesk
