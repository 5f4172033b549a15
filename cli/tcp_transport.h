#pragma once
// The line to a unit behind a network converter in raw TCP mode (`tcp://HOST:PORT`), waiting on
// the socket so an answer is read the moment it arrives. The converter closing is the line gone.

#include <memory>
#include <string>

#include "client/transport.h"
#include "link/tcp_connection.h"

namespace liftdesk {

class TcpTransport : public Transport {
public:
    // nullptr, with the connection's explanation in `error`, when it cannot be made.
    static std::unique_ptr<TcpTransport> open(const std::string& name, std::string& error);

    bool send(const std::uint8_t* data, std::size_t count) override;
    long receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) override;

private:
    TcpConnection connection_;
};

}  // namespace liftdesk
