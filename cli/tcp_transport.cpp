/*
 * Passes the line's bytes to and from a TcpConnection, turning its results into the return values
 * a Transport gives.
 */
#include "cli/tcp_transport.h"

namespace liftdesk {

std::unique_ptr<TcpTransport> TcpTransport::open(const std::string& name, std::string& error) {
    auto transport = std::make_unique<TcpTransport>();
    if (!transport->connection_.open(name)) {
        error = transport->connection_.lastFailureText();
        if (error.empty()) error = "cannot connect to " + name;
        return nullptr;
    }
    return transport;
}

bool TcpTransport::send(const std::uint8_t* data, std::size_t count) {
    // A partial write counts as a failure.
    return connection_.write(data, count) == count;
}

// Gives the byte count, 0 when nothing has come yet and -1 once the connection is gone; an
// interrupted wait counts as 0, too.
long TcpTransport::receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) {
    switch (connection_.waitReadable(waitMs)) {
    case TcpConnection::WaitResult::Gone: return -1;
    case TcpConnection::WaitResult::TimedOut:
    case TcpConnection::WaitResult::Interrupted: return 0;
    case TcpConnection::WaitResult::Readable: break;
    }
    const std::size_t n = connection_.read(buffer, capacity);
    if (n > 0) return static_cast<long>(n);
    return connection_.deviceGone() ? -1 : 0;
}

}  // namespace liftdesk
