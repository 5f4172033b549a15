#include "sim/tcp_listener.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "transport/port_name.h"

namespace liftdesk {

namespace {
// A few clients may wait while the server refuses them one by one.
constexpr int kBacklog = 4;

std::string endpointOf(const sockaddr_storage& address) {
    char host[INET6_ADDRSTRLEN] = "?";
    int port = 0;
    if (address.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &a.sin_addr, host, sizeof host);
        port = ntohs(a.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& a = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &a.sin6_addr, host, sizeof host);
        port = ntohs(a.sin6_port);
    }
    return tcpEndpointText({host, static_cast<std::uint16_t>(port)});
}
}  // namespace

std::string peerText(int fd) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return "?";
    return endpointOf(address);
}

bool TcpListener::open(const std::string& address, std::string& error) {
    close();
    TcpAddress parsed;
    std::string reason;
    // Port 0 is allowed here (the system picks one), which a client's name never has.
    const std::size_t colon = address.rfind(':');
    const bool anyPort = colon != std::string::npos && address.substr(colon + 1) == "0";
    const std::string probe = anyPort ? address.substr(0, colon + 1) + "1" : address;
    if (!parseTcpPortName("tcp://" + probe, parsed, reason)) {
        error = "--listen needs HOST:PORT (e.g. 127.0.0.1:4001 or [::1]:0), not \"" + address + "\"";
        return false;
    }
    if (anyPort) parsed.port = 0;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int lookup = ::getaddrinfo(parsed.host.c_str(), std::to_string(parsed.port).c_str(), &hints, &found);
    if (lookup != 0) {
        error = "cannot listen on " + address + ": " + ::gai_strerror(lookup);
        return false;
    }
    int lastErrno = 0;
    for (const addrinfo* a = found; a && fd_ < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            lastErrno = errno;
            continue;
        }
        // A unit restarted at once must get its port back while old connections linger.
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, kBacklog) == 0) {
            fd_ = fd;
            break;
        }
        lastErrno = errno;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    if (fd_ < 0) {
        error = "cannot listen on " + address + ": " + std::strerror(lastErrno);
        return false;
    }
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &size);
    name_ = "tcp://" + endpointOf(bound);
    return true;
}

void TcpListener::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    name_.clear();
}

}  // namespace liftdesk
