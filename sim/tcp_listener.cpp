/*
 * Turns a HOST:PORT text into a non-blocking listening socket and writes socket addresses as text.
 * Opening checks the text, starts the socket system, resolves the host and tries the resulting
 * addresses in turn until one binds and listens. That socket stays in fd_ until close, which the
 * destructor and the next open also call. The platform differences sit in the helpers of the
 * unnamed namespace, so the code after them is the same for Winsock and POSIX.
 */
#include "sim/tcp_listener.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include "transport/port_name.h"

namespace liftdesk {

namespace {
#ifdef _WIN32
SOCKET native(sim_io::SimFd fd) { return static_cast<SOCKET>(fd); }
const char* resolverText(int failure) { return ::gai_strerrorA(failure); }
sim_io::SimFd openSocket(int family) {
    const SOCKET s = ::WSASocketW(family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (s != INVALID_SOCKET) sim_io::setNonBlocking(static_cast<sim_io::SimFd>(s));
    return s == INVALID_SOCKET ? sim_io::kNoFd : static_cast<sim_io::SimFd>(s);
}
// Windows lets a second program take a port in use with SO_REUSEADDR, and frees a closed
// listener's port at once without it: nothing to set.
void allowQuickRestart(sim_io::SimFd) {}
#else
int native(sim_io::SimFd fd) { return static_cast<int>(fd); }
const char* resolverText(int failure) { return ::gai_strerror(failure); }
sim_io::SimFd openSocket(int family) {
    // Both flags are set as the socket is created, so a process started from another thread at
    // that moment cannot inherit it.
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    return fd < 0 ? sim_io::kNoFd : fd;
}
// A unit restarted at once must get its port back while old connections linger.
void allowQuickRestart(sim_io::SimFd fd) {
    const int on = 1;
    ::setsockopt(native(fd), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}
#endif

// A few clients may wait while the server refuses them one by one.
constexpr int kBacklog = 4;

std::string endpointOf(const sockaddr_storage& address) {
    // A family other than IPv4 and IPv6 keeps these defaults and is written with host "?" and port
    // 0.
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

std::string peerText(sim_io::SimFd fd) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (::getpeername(native(fd), reinterpret_cast<sockaddr*>(&address), &size) != 0) return "?";
    return endpointOf(address);
}

bool TcpListener::open(const std::string& address, std::string& error) {
    // A listener already open is given up first, even when the new address then proves unusable.
    close();
    TcpAddress parsed;
    // Port 0 is allowed here (the system picks one), which a client's name never has.
    const std::size_t colon = address.rfind(':');
    const bool anyPort = colon != std::string::npos && address.substr(colon + 1) == "0";
    // The parser sees port 1 in place of 0, so the host is still checked: "[::1]:0" is parsed as
    // "[::1]:1", and the port goes back to 0 afterwards. The last colon is the one that counts,
    // since an IPv6 host has its own.
    const std::string probe = anyPort ? address.substr(0, colon + 1) + "1" : address;
    if (!parseTcpPortName("tcp://" + probe, parsed)) {
        error = "--listen needs HOST:PORT (e.g. 127.0.0.1:4001 or [::1]:0), not \"" + address + "\"";
        return false;
    }
    if (anyPort) parsed.port = 0;

    // Winsock must be started before getaddrinfo can be called.
    if (!sim_io::startSockets()) {
        error = "cannot start the system's sockets";
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int lookup = ::getaddrinfo(parsed.host.c_str(), std::to_string(parsed.port).c_str(), &hints, &found);
    if (lookup != 0) {
        error = "cannot listen on " + address + ": " + resolverText(lookup);
        return false;
    }
    std::string lastFailure;
    // A host may resolve to several addresses, IPv4 and IPv6 alike; the first that binds and
    // listens wins, and only the last failure is reported.
    for (const addrinfo* a = found; a && fd_ == sim_io::kNoFd; a = a->ai_next) {
        const sim_io::SimFd fd = openSocket(a->ai_family);
        if (fd == sim_io::kNoFd) {
            lastFailure = sim_io::lastErrorText();
            continue;
        }
        allowQuickRestart(fd);
        if (::bind(native(fd), a->ai_addr, static_cast<socklen_t>(a->ai_addrlen)) == 0 && ::listen(native(fd), kBacklog) == 0) {
            fd_ = fd;
            break;
        }
        // The error text is taken before the socket is closed, because closing can overwrite the
        // system's last error.
        lastFailure = sim_io::lastErrorText();
        sim_io::closeFd(fd, true);
    }
    ::freeaddrinfo(found);
    if (fd_ == sim_io::kNoFd) {
        error = "cannot listen on " + address + ": " + lastFailure;
        return false;
    }
    // With port 0 only the bound socket knows the port the system picked, so the name comes from
    // it.
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    ::getsockname(native(fd_), reinterpret_cast<sockaddr*>(&bound), &size);
    name_ = "tcp://" + endpointOf(bound);
    return true;
}

void TcpListener::close() {
    // Also reached with kNoFd, on the first open and when a closed listener is destroyed.
    sim_io::closeFd(fd_, true);
    fd_ = sim_io::kNoFd;
    name_.clear();
}

}  // namespace liftdesk
