#include "transport/tcp_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <climits>

#include "transport/stop_event.h"
#include "transport/tcp_socket_resolve.h"

namespace liftdesk::tcp_socket {

namespace {
// The request that makes a socket non-blocking: Winsock defines it as an unsigned constant with
// the top bit set and takes it as a long.
const long kNonBlockingIo = static_cast<long>(FIONBIO);
// Winsock starts once for the program and stays up until it ends: 0, or why it could not start.
int startWinsock() {
    static const int started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data);
    }();
    return started;
}

SOCKET socketOf(const Handle& handle) { return static_cast<SOCKET>(handle.socket); }

ErrorCode connectFailure(int e) {
    switch (e) {
    case WSAECONNREFUSED: return ErrorCode::ConnectionRefused;
    case WSAENETUNREACH:
    case WSAEHOSTUNREACH:
    case WSAENETDOWN:
    case WSAEHOSTDOWN:
    case WSAEADDRNOTAVAIL: return ErrorCode::Unreachable;
    case WSAETIMEDOUT: return ErrorCode::TimedOut;
    default: return ErrorCode::Other;
    }
}

Error failure(int e) { return Error(connectFailure(e)).withSystemError(e); }

// select() takes its limit as a timeval.
timeval limitOf(int waitMs) { return timeval{waitMs / 1000, (waitMs % 1000) * 1000}; }
}  // namespace

Result<std::vector<Address>> resolve(const std::string& host, std::uint16_t port) {
    if (const int e = startWinsock()) return Error(ErrorCode::Other).withSystemError(e);
    const addrinfo hints = streamHints();
    addrinfo* found = nullptr;
    const int lookup = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (lookup != 0) return Error(ErrorCode::NameNotFound).withSystemError(lookup).withDetail(::gai_strerrorA(lookup));
    return takeAddresses(found);
}

Result<Handle> connectWithin(const Address& address, int timeoutMs) {
    if (const int e = startWinsock()) return failure(e);
    const auto* sa = reinterpret_cast<const sockaddr*>(address.bytes.data());
    const SOCKET s = ::WSASocketW(sa->sa_family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) return failure(::WSAGetLastError());
    const auto giveUp = [s](int e) {
        ::closesocket(s);
        return failure(e);
    };
    u_long nonBlocking = 1;
    if (::ioctlsocket(s, kNonBlockingIo, &nonBlocking) != 0) return giveUp(::WSAGetLastError());
    if (::connect(s, sa, static_cast<int>(address.bytes.size())) != 0) {
        const int e = ::WSAGetLastError();
        if (e != WSAEWOULDBLOCK) return giveUp(e);
        // A connection that completes makes the socket writable; one that fails, exceptional.
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(s, &writable);
        FD_SET(s, &failed);
        timeval limit = limitOf(timeoutMs);
        const int ready = ::select(0, nullptr, &writable, &failed, &limit);
        if (ready == SOCKET_ERROR) return giveUp(::WSAGetLastError());
        if (ready == 0) return giveUp(WSAETIMEDOUT);
        int error = 0;
        int size = sizeof error;
        if (::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0)
            return giveUp(::WSAGetLastError());
        if (error != 0) return giveUp(error);
        if (FD_ISSET(s, &failed)) return giveUp(WSAECONNREFUSED);
    }
    // Requests are a few bytes each and wait for their answer: none may sit in Nagle's buffer.
    const BOOL on = TRUE;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    // Input and the peer's close signal this event, which a wait can share with a stop event.
    const WSAEVENT event = ::WSACreateEvent();
    if (event == WSA_INVALID_EVENT) return giveUp(::WSAGetLastError());
    if (::WSAEventSelect(s, event, FD_READ | FD_CLOSE) != 0) {
        const int e = ::WSAGetLastError();
        ::WSACloseEvent(event);
        return giveUp(e);
    }
    return Handle{static_cast<std::intptr_t>(s), event};
}

void close(Handle& handle) {
    if (handle.socket != -1) ::closesocket(socketOf(handle));
    if (handle.inputEvent) ::WSACloseEvent(handle.inputEvent);
    handle = Handle{};
}

long sendSome(const Handle& handle, const std::uint8_t* data, std::size_t count, int& systemError) {
    const int chunk = count > INT_MAX ? INT_MAX : static_cast<int>(count);
    const int n = ::send(socketOf(handle), reinterpret_cast<const char*>(data), chunk, 0);
    if (n != SOCKET_ERROR) return n;
    const int e = ::WSAGetLastError();
    if (e == WSAEWOULDBLOCK || e == WSAEINTR) return 0;
    systemError = e;
    return -1;
}

Room waitForRoom(const Handle& handle, int waitMs, int& systemError) {
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(socketOf(handle), &writable);
    FD_SET(socketOf(handle), &failed);
    timeval limit = limitOf(waitMs);
    const int ready = ::select(0, nullptr, &writable, &failed, &limit);
    if (ready == 0) return Room::TimedOut;
    if (ready != SOCKET_ERROR && !FD_ISSET(socketOf(handle), &failed)) return Room::Ready;
    systemError = ready == SOCKET_ERROR ? ::WSAGetLastError() : WSAECONNRESET;
    return Room::Failed;
}

long receiveSome(const Handle& handle, std::uint8_t* buffer, std::size_t capacity) {
    const int chunk = capacity > INT_MAX ? INT_MAX : static_cast<int>(capacity);
    const int n = ::recv(socketOf(handle), reinterpret_cast<char*>(buffer), chunk, 0);
    if (n > 0) return n;
    // 0 is the peer's orderly close; any other error on a connection ends it too (reset, time-out).
    if (n == SOCKET_ERROR && ::WSAGetLastError() == WSAEWOULDBLOCK) return 0;
    return -1;
}

Line::Wait waitReadable(const Handle& handle, int waitMs, const StopEvent* stop) {
    if (handle.socket == -1 || !handle.inputEvent) return Line::Wait::Closed;
    WaitPlace place;
    place.event = handle.inputEvent;
    const Line::Wait woken = waitEndOf(waitForInput(&place, 1, stop, waitLimit(waitMs)), place);
    if (woken != Line::Wait::Readable) return woken;
    // Reading the events resets the event; a recv that leaves bytes queued sets it again.
    WSANETWORKEVENTS happened{};
    if (::WSAEnumNetworkEvents(socketOf(handle), handle.inputEvent, &happened) != 0) return Line::Wait::Closed;
    if (happened.lNetworkEvents & FD_CLOSE) {
        // The close is told once: the event stays set so that later waits return at once too, and
        // the read that finds nothing more marks the connection gone.
        ::WSASetEvent(handle.inputEvent);
        return Line::Wait::HungUp;
    }
    return Line::Wait::Readable;
}

int pollHandle(const Handle&) { return -1; }

}  // namespace liftdesk::tcp_socket
