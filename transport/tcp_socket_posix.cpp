/*
 * Opens, feeds and drains TCP connections over non-blocking BSD sockets, so the time limits lie in
 * poll() and not in the transfers. An address from resolve goes to connectWithin, whose Handle the
 * remaining calls take. A sender goes from sendSome to waitForRoom when the socket is full and
 * back again; a receiver pairs waitReadable with receiveSome in the same way. Nothing is
 * remembered between calls except the descriptor in the Handle, which close empties.
 */
#include "transport/tcp_socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "transport/stop_event.h"
#include "transport/tcp_socket_resolve.h"

namespace liftdesk::tcp_socket {

namespace {
using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll() takes a negative time-out as "wait without limit": a deadline
// already passed must give one last look, not an endless wait.
int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

ErrorCode connectFailure(int e) {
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

Error failure(int e) { return Error(connectFailure(e)).withSystemError(e); }
}  // namespace

Result<std::vector<Address>> resolve(const std::string& host, std::uint16_t port) {
    const addrinfo hints = streamHints();
    addrinfo* found = nullptr;
    const int lookup = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (lookup != 0) {
        // The resolver leaves its reason in errno only with EAI_SYSTEM. With any other code errno
        // may be left over from an earlier call, so 0 is stored and the text alone explains.
        const int e = lookup == EAI_SYSTEM ? errno : 0;
        return Error(ErrorCode::NameNotFound).withSystemError(e).withDetail(::gai_strerror(lookup));
    }
    return takeAddresses(found);
}

Result<Handle> connectWithin(const Address& address, int timeoutMs) {
    const auto* sa = reinterpret_cast<const sockaddr*>(address.bytes.data());
    const int fd = ::socket(sa->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return failure(errno);
    // The error comes in as an argument, so it is read from errno before ::close can overwrite it.
    const auto giveUp = [fd](int e) {
        ::close(fd);
        return failure(e);
    };
    if (::connect(fd, sa, static_cast<socklen_t>(address.bytes.size())) != 0) {
        // EINPROGRESS is the usual answer of a non-blocking connect. After EINTR the attempt also
        // goes on by itself, so both are waited out instead of calling connect again.
        if (errno != EINPROGRESS && errno != EINTR) return giveUp(errno);
        // Fixed once, before the loop, so that signals cannot stretch the limit: with 5000 ms and
        // a signal after 2000, the next poll gets about 3000.
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            pollfd p{fd, POLLOUT, 0};
            const int ready = ::poll(&p, 1, msLeft(deadline));
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) return giveUp(errno);
            if (ready == 0) return giveUp(ETIMEDOUT);
            break;
        }
        // poll() wakes for a failed attempt as well as for a completed one; SO_ERROR tells them
        // apart and gives the reason.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return giveUp(errno);
        if (error != 0) return giveUp(error);
    }
    // Requests are a few bytes each and wait for their answer: none may sit in Nagle's buffer.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return Handle{fd, nullptr};
}

void close(Handle& handle) {
    if (handle.socket >= 0) ::close(static_cast<int>(handle.socket));
    handle = Handle{};
}

long sendSome(const Handle& handle, const std::uint8_t* data, std::size_t count, int& systemError) {
    // MSG_NOSIGNAL: a peer that has gone must not end the program with SIGPIPE.
    const ssize_t n = ::send(static_cast<int>(handle.socket), data, count, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    systemError = errno;
    return -1;
}

Room waitForRoom(const Handle& handle, int waitMs, int& systemError) {
    pollfd p{static_cast<int>(handle.socket), POLLOUT, 0};
    const int ready = ::poll(&p, 1, waitMs);
    if (ready < 0 && errno == EINTR) return Room::Ready;  // the caller tries again
    if (ready == 0) return Room::TimedOut;
    if (ready > 0 && !(p.revents & (POLLERR | POLLHUP | POLLNVAL))) return Room::Ready;
    // poll() reports a broken connection as flags without an error number, so EPIPE stands for it;
    // errno counts only when poll itself failed.
    systemError = ready < 0 ? errno : EPIPE;
    return Room::Failed;
}

// `capacity` must be above 0: recv may answer an empty buffer with 0 too, which would read as the
// peer's close.
long receiveSome(const Handle& handle, std::uint8_t* buffer, std::size_t capacity) {
    const ssize_t n = ::recv(static_cast<int>(handle.socket), buffer, capacity, MSG_DONTWAIT);
    if (n > 0) return static_cast<long>(n);
    // 0 is the peer's orderly close; any other error on a connection ends it too (reset, time-out).
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
    return -1;
}

Line::Wait waitReadable(const Handle& handle, int waitMs, const StopEvent* stop) {
    if (handle.socket < 0) return Line::Wait::Closed;
    WaitPlace place;
    place.descriptor = static_cast<int>(handle.socket);
    return waitEndOf(waitForInput(&place, 1, stop, waitLimit(waitMs)), place);
}

int pollHandle(const Handle& handle) { return static_cast<int>(handle.socket); }

}  // namespace liftdesk::tcp_socket
