#pragma once
// The unit client's view (Transport) of any Line: the one adapter between client/ and transport/,
// used by liftctl and by the unit finder of both tools.

#include <memory>

#include "client/transport.h"
#include "transport/line.h"

namespace liftdesk {

// What cuts a wait short besides the line (the wait for an answer and, on POSIX systems, the wait
// for a line that does not take a request): on Windows an event handle, on POSIX systems a
// descriptor that becomes readable (a signal handler's pipe). Neither: only the line.
struct WaitStop {
    void* event = nullptr;
    int descriptor = -1;
};

class LineTransport : public Transport {
public:
    explicit LineTransport(std::unique_ptr<Line> line, WaitStop stop = {})
        : line_(std::move(line)), stop_(stop) {}

    // With a stop descriptor, the request is handed to the line only once it can take bytes; a stop
    // while it cannot (output suspended, a stalled adapter) ends the send at once, unsent, and
    // sendError() says Interrupted.
    bool send(const std::uint8_t* data, std::size_t count) override;
    Error sendError() const override;
    Error goneError() const override;
    long receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) override;
    std::string lockLessOpener() const override { return line_->lockLessOpener(); }

private:
    // A converter that closes a connection it never sent a byte on refuses this client (it serves
    // another); a serial line that goes away was unplugged.
    ErrorCode goneCode() const;
    Line::Wait wait(int waitMs) const;
    // Waits at most the line's write limit until it takes bytes (or says it went away): WriteTimedOut
    // or Interrupted when it does not; Other: go on and write (the write tells any failure).
    ErrorCode waitWritable() const;

    std::unique_ptr<Line> line_;
    WaitStop stop_;
    Error lastSendError_;
    bool receivedAny_ = false;
};

}  // namespace liftdesk
