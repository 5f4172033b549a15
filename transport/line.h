#pragma once
// One line to the unit, whatever carries it: a serial port or a raw TCP connection to a network
// converter. No thread of its own: one thread reads (and waits), another may write at the same
// time; open and close only while neither runs. Failures come back as an Error, never as words.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/result.h"
#include "transport/line_description.h"

namespace liftdesk {

// Whether an Open looks for programs that have the port open without any lock. That look walks
// every process on the machine (Linux lists a device's openers nowhere else); a line that only asks
// the unit can leave it until an answer fails to come, when such a program may have taken it.
enum class OpenersLook { AtOpen, WhenAnswersFail };

class Line {
public:
    // What a wait for input ended with. HungUp: the other end hung up or the device went away;
    // bytes may still be queued, so read before taking the line as gone.
    enum class Wait { Readable, HungUp, TimedOut, Interrupted, Closed };

    static constexpr int kWriteTimeoutMs = 3000;

    Line() = default;
    virtual ~Line() = default;
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    // Opens the named line; `speed` in bit/s where the backend sets one (a converter ignores it).
    // Any failure leaves the line closed.
    virtual Result<Done> open(const std::string& name, long speed) = 0;
    virtual void close() = 0;  // a closed line is left alone
    virtual bool isOpen() const = 0;

    // Waits at most kWriteTimeoutMs for the line to take all bytes; never retries. WriteTimedOut
    // or LineGone (and the bytes the line took stay with it) when not taken whole.
    virtual Result<Done> write(const std::uint8_t* data, std::size_t count) = 0;
    // Reads what has arrived, at most `capacity` bytes; never waits. 0 when nothing is queued or
    // the read failed.
    virtual std::size_t read(std::uint8_t* buffer, std::size_t capacity) = 0;
    // The descriptor to wait on for input (poll it for POLLIN); -1 when closed, and always -1 for
    // a Windows port, whose wait is an event (use waitReadable).
    virtual int waitHandle() const = 0;

    // Changes the open line's speed, dropping what the old speed left in either direction.
    // BadSpeed for a rate the line cannot take; a line that cannot change speed while open (the
    // default) fails with Other, and is opened again at the new speed instead.
    virtual Result<Done> setSpeed(long speed);

    // The device went away or the peer closed the connection while open; cleared by the next open.
    virtual bool gone() const = 0;
    // The device path or the tcp:// name of the last open.
    virtual std::string name() const = 0;
    // The line speed as the driver reports it; 0 when closed or set elsewhere (a converter).
    virtual long speed() const { return 0; }
    // What kind of line this is and how a person knows it; a network line names its far end as
    // reached by the last open. By default, what the name of the last open describes.
    virtual LineDescription description() const { return describePort(name()); }

    // When the next Open looks for lock-less openers (AtOpen unless told; lines of other kinds
    // have no such openers and ignore it).
    virtual void setOpenersLook(OpenersLook) {}
    // A program that has the open line open without a lock too ("cat (pid 1234)"), looked for
    // now when Open left that look for later; "" when none is seen or Open looked already.
    virtual std::string lockLessOpener() const { return {}; }

    // Waits at most waitMs (-1: without limit) for input: Linux polls waitHandle() and a signal
    // cuts the wait short; Windows waits on the port's event, and on `stopEvent` (an event handle,
    // may be null) that cuts it short. Interrupted when cut short. stopEvent is null on Linux.
    virtual Wait waitReadable(int waitMs, void* stopEvent = nullptr) const;
};

// The backend for a port name: `tcp://HOST:PORT` a TcpConnection, any other name the platform's
// serial port. Closed.
std::unique_ptr<Line> makeLine(const std::string& name);

// makeLine, then open: the open line, or why it could not be opened.
Result<std::unique_ptr<Line>> openLine(const std::string& name, long speed, OpenersLook look = OpenersLook::AtOpen);

}  // namespace liftdesk
