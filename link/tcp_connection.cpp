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

ErrorCode classifyConnectErrno(int e) {
    switch (e) {
    case ECONNREFUSED: return ErrorCode::ConnectionRefused;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN:
    case EHOSTDOWN:
    case EADDRNOTAVAIL: return ErrorCode::Unreachable;
    case ETIMEDOUT: return ErrorCode::TimedOut;
    default: return ErrorCode::Other;
    }
}

std::string secondsText(int ms) {
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}
}  // namespace

TcpConnection::~TcpConnection() { close(); }

Error TcpConnection::fail(ErrorCode code, int savedErrno, std::string detail) const {
    return Error{code, savedErrno, name_, {}, {}, std::move(detail)};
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

Result<Done> TcpConnection::open(const std::string& name, long /*speed: the converter sets the line*/) {
    close();
    name_ = name;
    endpoint_.clear();
    gone_ = false;

    TcpAddress address;
    std::string reason;
    if (!parseTcpPortName(name, address, reason)) return fail(ErrorCode::BadAddress, EINVAL, reason);
    endpoint_ = tcpEndpointText(address);

    if (isReservedInvalidName(address.host)) return fail(ErrorCode::NameNotFound, 0, {});

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    const int lookup = ::getaddrinfo(address.host.c_str(), std::to_string(address.port).c_str(), &hints, &found);
    if (lookup != 0) {
        const int e = lookup == EAI_SYSTEM ? errno : 0;
        return fail(ErrorCode::NameNotFound, e, ::gai_strerror(lookup));
    }

    // Each address in the order the resolver gives; the last one's reason is reported.
    int lastErrno = 0;
    int fd = -1;
    for (const addrinfo* a = found; a && fd < 0; a = a->ai_next) fd = connectTo(a->ai_addr, a->ai_addrlen, lastErrno);
    ::freeaddrinfo(found);
    if (fd >= 0) {
        fd_ = fd;
        return Done{};
    }
    const ErrorCode code = classifyConnectErrno(lastErrno);
    return fail(code, lastErrno, code == ErrorCode::TimedOut ? secondsText(connectTimeoutMs_) : std::string());
}

void TcpConnection::close() {
    std::lock_guard<std::mutex> lock(writeMutex_);
    const int fd = fd_.exchange(-1);
    if (fd >= 0) ::close(fd);
}

Result<Done> TcpConnection::write(const std::uint8_t* data, std::size_t count) {
    std::lock_guard<std::mutex> lock(writeMutex_);
    const int fd = fd_.load();
    const auto goneNow = [&](int e) {
        gone_ = true;
        return fail(ErrorCode::LineGone, e, {});
    };
    const auto timedOut = [&] { return fail(ErrorCode::WriteTimedOut, 0, {}); };
    if (fd < 0) return fail(ErrorCode::LineGone, EBADF, {});
    // A peer that has closed may still take bytes (its side is only half closed), but nobody reads them.
    if (gone_.load()) return fail(ErrorCode::LineGone, 0, {});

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
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return goneNow(errno);
        const int left = msLeft(deadline);
        if (left <= 0) return timedOut();  // time-out: what the connection took stays with it
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return timedOut();
        if (ready < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return goneNow(ready < 0 ? errno : EPIPE);
    }
    return Done{};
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

}  // namespace liftdesk
