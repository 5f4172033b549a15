#include "link/tcp_connection.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace liftdesk {

namespace {
using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// The reserved top-level domain ".invalid" never resolves; answering at once keeps a lookup of
// such a name from leaving the machine.
bool isReservedInvalidName(const std::string& host) {
    constexpr char kTld[] = ".invalid";
    constexpr std::size_t n = sizeof kTld - 1;
    std::string h = host;
    if (!h.empty() && h.back() == '.') h.pop_back();
    if (strcasecmp(h.c_str(), "invalid") == 0) return true;
    return h.size() > n && strcasecmp(h.c_str() + h.size() - n, kTld) == 0;
}

TcpConnection::Failure classifyConnectErrno(int e) {
    switch (e) {
    case ECONNREFUSED: return TcpConnection::Failure::Refused;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN:
    case EHOSTDOWN:
    case EADDRNOTAVAIL: return TcpConnection::Failure::Unreachable;
    case ETIMEDOUT: return TcpConnection::Failure::TimedOut;
    default: return TcpConnection::Failure::Other;
    }
}

std::string secondsText(int ms) {
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}
}  // namespace

TcpConnection::~TcpConnection() { close(); }

bool TcpConnection::fail(Failure failure, int savedErrno, const std::string& text) {
    failure_ = failure;
    failureErrno_ = savedErrno;
    failureText_ = text;
    return false;
}

// A connected descriptor, or -1 with the reason in savedErrno (ETIMEDOUT when the time ran out).
int TcpConnection::connectTo(const void* address, unsigned length, int& savedErrno) {
    const auto* sa = static_cast<const sockaddr*>(address);
    const int fd = ::socket(sa->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        savedErrno = errno;
        return -1;
    }
    const auto giveUp = [&](int e) {
        savedErrno = e;
        ::close(fd);
        return -1;
    };
    if (::connect(fd, sa, static_cast<socklen_t>(length)) != 0) {
        if (errno != EINPROGRESS && errno != EINTR) return giveUp(errno);
        const auto deadline = Clock::now() + std::chrono::milliseconds(connectTimeoutMs_);
        for (;;) {
            pollfd p{fd, POLLOUT, 0};
            const int ready = ::poll(&p, 1, msLeft(deadline));
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) return giveUp(errno);
            if (ready == 0) return giveUp(ETIMEDOUT);
            break;
        }
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return giveUp(errno);
        if (error != 0) return giveUp(error);
    }
    // Requests are a few bytes each and wait for their answer: none may sit in Nagle's buffer.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

bool TcpConnection::open(const std::string& name) {
    close();
    name_ = name;
    endpoint_.clear();
    gone_ = false;
    failure_ = Failure::None;
    failureErrno_ = 0;
    failureText_.clear();

    TcpAddress address;
    std::string reason;
    if (!parseTcpPortName(name, address, reason)) return fail(Failure::BadName, EINVAL, reason);
    endpoint_ = tcpEndpointText(address);

    const std::string unknown = "The host name \"" + address.host + "\" is not known";
    const std::string check = ": check the name or give the converter's address.";
    if (isReservedInvalidName(address.host)) return fail(Failure::NameNotFound, 0, unknown + check);

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    const int lookup = ::getaddrinfo(address.host.c_str(), std::to_string(address.port).c_str(), &hints, &found);
    if (lookup != 0) {
        const int e = lookup == EAI_SYSTEM ? errno : 0;
        return fail(Failure::NameNotFound, e, unknown + " (" + ::gai_strerror(lookup) + ")" + check);
    }

    // Each address in the order the resolver gives; the last one's reason is reported.
    int lastErrno = 0;
    int fd = -1;
    for (const addrinfo* a = found; a && fd < 0; a = a->ai_next) fd = connectTo(a->ai_addr, a->ai_addrlen, lastErrno);
    ::freeaddrinfo(found);
    if (fd >= 0) {
        fd_ = fd;
        return true;
    }

    const Failure failure = classifyConnectErrno(lastErrno);
    switch (failure) {
    case Failure::Refused:
        return fail(failure, lastErrno,
                    endpoint_ + " refused the connection: check the port number, and that the converter is in TCP "
                                "server mode and serves no other program.");
    case Failure::Unreachable:
        return fail(failure, lastErrno,
                    endpoint_ + " cannot be reached (" + std::strerror(lastErrno) +
                        "): check the address and the network connection.");
    case Failure::TimedOut:
        return fail(failure, lastErrno,
                    endpoint_ + " did not answer within " + secondsText(connectTimeoutMs_) +
                        ": check the address, and that the converter is switched on and on this network.");
    default:
        return fail(failure, lastErrno, "Cannot connect to " + endpoint_ + ": " + std::strerror(lastErrno) + ".");
    }
}

void TcpConnection::close() {
    std::lock_guard<std::mutex> lock(writeMutex_);
    const int fd = fd_.exchange(-1);
    if (fd >= 0) ::close(fd);
}

std::size_t TcpConnection::write(const std::uint8_t* data, std::size_t count) {
    std::lock_guard<std::mutex> lock(writeMutex_);
    const int fd = fd_.load();
    // A peer that has closed may still take bytes (its side is only half closed), but nobody reads them.
    if (fd < 0 || count == 0 || gone_.load()) return 0;

    const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
    std::size_t moved = 0;
    while (moved < count) {
        // MSG_NOSIGNAL: a peer that has gone must not end the program with SIGPIPE.
        const ssize_t n = ::send(fd, data + moved, count - moved, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            moved += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            gone_ = true;
            return 0;
        }
        const int left = msLeft(deadline);
        if (left <= 0) return 0;  // time-out: what the connection took stays with it
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return 0;
        if (ready < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            gone_ = true;
            return 0;
        }
    }
    return moved;
}

std::size_t TcpConnection::read(std::uint8_t* buffer, std::size_t capacity) {
    const int fd = fd_.load();
    if (fd < 0 || capacity == 0) return 0;
    const ssize_t n = ::recv(fd, buffer, capacity, MSG_DONTWAIT);
    if (n > 0) return static_cast<std::size_t>(n);
    // 0 is the peer's orderly close; any other error on a connection ends it too (reset, time-out).
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) gone_ = true;
    return 0;
}

TcpConnection::WaitResult TcpConnection::waitReadable(int waitMs) {
    const int fd = fd_.load();
    if (fd < 0 || gone_.load()) return WaitResult::Gone;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, waitMs);
    if (ready < 0) return errno == EINTR ? WaitResult::Interrupted : WaitResult::Gone;
    // A close or a reset wakes the wait too: the read that follows finds out which it was.
    return ready == 0 ? WaitResult::TimedOut : WaitResult::Readable;
}

}  // namespace liftdesk
