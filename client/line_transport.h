#pragma once
// The unit client's view (Transport) of any Line: the one adapter between client/ and transport/,
// used by liftctl and by the unit finder of both tools.

#include <memory>

#include "client/transport.h"
#include "transport/line.h"
#include "transport/stop_event.h"

namespace liftdesk {

class LineTransport : public Transport {
public:
    // `stop` (may be null; it outlives the transport) cuts the waits short: the wait for an answer
    // and, on Linux, the wait for a line that does not take a request.
    explicit LineTransport(std::unique_ptr<Line> line, const StopEvent* stop = nullptr)
        : line_(std::move(line)), stop_(stop) {}

    // With a stop, the request is handed to the line only once it can take bytes (Linux); a stop
    // while it cannot (output suspended, a stalled adapter) ends the send at once, unsent, and
    // sendError() says Interrupted.
    bool send(const std::uint8_t* data, std::size_t count) override;
    Error sendError() const override;
    Error goneError() const override;
    long receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) override;
    std::string lockLessOpener() const override { return line_->lockLessOpener(); }

private:
    // A converter that closes a connection it never sent a byte on refuses this client (it serves
    // another); one that began with Telnet negotiation over tcp:// wants rfc2217:// (TelnetConverter);
    // a serial line that goes away was unplugged.
    ErrorCode goneCode() const;
    // Waits at most the line's write limit until it takes bytes (or says it went away): WriteTimedOut
    // or Interrupted when it does not; Other: go on and write (the write tells any failure).
    ErrorCode waitWritable() const;

    std::unique_ptr<Line> line_;
    const StopEvent* stop_;
    Error lastSendError_;
    bool receivedAny_ = false;
};

}  // namespace liftdesk
