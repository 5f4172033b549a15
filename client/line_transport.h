#pragma once
// The unit client's view (Transport) of any Line: the one adapter between client/ and link/, used
// by liftctl and by the unit finder of both tools.

#include <memory>

#include "client/transport.h"
#include "transport/line.h"

namespace liftdesk {

class LineTransport : public Transport {
public:
    // `stopEvent` (Windows: an event handle, may be null) cuts a wait short as a signal does on
    // Linux; null on Linux.
    explicit LineTransport(std::unique_ptr<Line> line, void* stopEvent = nullptr)
        : line_(std::move(line)), stopEvent_(stopEvent) {}

    bool send(const std::uint8_t* data, std::size_t count) override;
    Error sendError() const override;
    long receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) override;

private:
    std::unique_ptr<Line> line_;
    void* stopEvent_;
    Error lastSendError_;
};

}  // namespace liftdesk
