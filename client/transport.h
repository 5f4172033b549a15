#pragma once
// The line to the unit as the pairing sees it; a serial port in the tool, a scripted fake in tests.

#include <cstddef>
#include <cstdint>

#include "base/result.h"

namespace liftdesk {

class Transport {
public:
    virtual ~Transport() = default;

    // Writes all bytes; false when the line took fewer or failed.
    virtual bool send(const std::uint8_t* data, std::size_t count) = 0;

    // Why the last send failed: WriteTimedOut, LineGone, LineWriteFailed when the line said no more,
    // or Interrupted when a stop came while the line was not taking the request (nothing was sent).
    virtual Error sendError() const { return Error{ErrorCode::LineWriteFailed}; }

    // Why the line went away once receive() said so: LineGone, or ClosedAtOnce when a network
    // converter closed the connection before anything came from it.
    virtual Error goneError() const { return Error{ErrorCode::LineGone}; }

    // A program that has the line open without a lock too, which may have taken the unit's
    // answers ("cat (pid 1234)"); "" when none is seen or the line was checked for one at open.
    virtual std::string lockLessOpener() const { return {}; }

    // Waits at most waitMs (0: not at all) for bytes and reads up to `capacity` of them. Returns the
    // count; 0 when nothing came in time or a signal cut the wait short; -1 when the line is gone.
    virtual long receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) = 0;
};

}  // namespace liftdesk
