#pragma once
// The pairing's view (Transport) of any line to the unit: the one adapter between liftctl and
// link/'s Line, opened by name as every tool opens one.

#include <memory>
#include <string>

#include "client/transport.h"
#include "link/line.h"

namespace liftdesk {

class LineTransport : public Transport {
public:
    explicit LineTransport(std::unique_ptr<Line> line) : line_(std::move(line)) {}

    bool send(const std::uint8_t* data, std::size_t count) override;
    Error sendError() const override;
    Error goneError() const override;
    long receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) override;

private:
    // A converter that closes a connection it never sent a byte on refuses this client (it serves
    // another); a serial line that goes away was unplugged.
    ErrorCode goneCode() const;
    Line::Wait wait(int waitMs) const;

    std::unique_ptr<Line> line_;
    Error lastSendError_;
    bool receivedAny_ = false;
};

// Opens the line named by --port or LIFTDESK_PORT (a `tcp://HOST:PORT` name ignores `baud`).
// nullptr, with a sentence for the user in `error`, when the line cannot be opened.
std::unique_ptr<Transport> openLineTransport(const std::string& port, long baud, std::string& error);

}  // namespace liftdesk
