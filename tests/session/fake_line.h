#pragma once
// A Line in memory for a link session: no device and no pseudo-terminal. A script, shared by
// the test and every line its factory makes, says what the lines do: answer a request written
// whole with scripted bytes, refuse an open, refuse writes, bring input unasked, go away. It
// records what was written and on which thread. Input wakes the receive worker through a pipe,
// so the worker waits on it as on a device (POSIX).

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "protocol/request_encoder.h"
#include "session/link_line.h"
#include "tests/support/hex.h"

namespace liftdesk::test {

// The bytes of a request as the link writes them: what a script answers.
inline Bytes requestOf(const UnitOperation& op) { return bytesOf(encodeRequest(op)->bytes); }

class FakeLine;

class FakeLineScript {
public:
    // The factory to hand to the link: each line it makes follows this script, which must outlive
    // them.
    LineFactory factory();

    // Every later write of exactly `request` is answered with `reply`.
    void answer(const Bytes& request, const Bytes& reply);
    // The next opens fail with `error` (nullopt: they succeed again).
    void refuseOpens(std::optional<Error> error);
    // The next writes fail with `code` and take nothing (nullopt: they are taken again).
    void refuseWrites(std::optional<ErrorCode> code);
    // Bytes arrive on the open line unasked; false when no line is open.
    bool arrive(const Bytes& bytes);
    // The open line's device goes away; false when no line is open.
    bool goAway();

    // Everything the lines took, in order, once at least `count` bytes have come (or the patience
    // limit has passed).
    Bytes waitWritten(std::size_t count);
    Bytes written();
    // The thread of every write taken or refused, in order.
    std::vector<std::thread::id> writers();
    int opens();   // opens that succeeded
    int closes();  // closes of an open line
    std::string openedName();
    long openedSpeed();
    bool lineOpen();  // the line last made is open

private:
    friend class FakeLine;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<Bytes, Bytes> answers_;
    std::optional<Error> openError_;
    std::optional<ErrorCode> writeError_;
    Bytes written_;
    std::vector<std::thread::id> writers_;
    int opens_ = 0;
    int closes_ = 0;
    std::string name_;
    long speed_ = 0;
    FakeLine* current_ = nullptr;  // the line last made, until it is destroyed
};

class FakeLine : public Line {
public:
    explicit FakeLine(FakeLineScript& script);
    ~FakeLine() override;

    Result<Done> open(const std::string& name, long speed) override;
    void close() override;
    bool isOpen() const override;
    Result<Done> write(const std::uint8_t* data, std::size_t count) override;
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override;
    int waitHandle() const override;
    bool gone() const override;
    std::string name() const override;
    long speed() const override;

    // The script's side.
    void queue(const Bytes& bytes);
    void goAway();

private:
    void wake();  // one byte in the pipe while input is queued

    FakeLineScript& script_;
    mutable std::mutex mutex_;
    std::deque<std::uint8_t> input_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    bool open_ = false;
    bool gone_ = false;
    std::string name_;
    long speed_ = 0;
};

}  // namespace liftdesk::test
