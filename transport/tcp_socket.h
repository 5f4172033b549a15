#pragma once
// The platform's socket calls under TcpConnection: BSD sockets on Linux (tcp_socket_posix.cpp),
// Winsock on Windows (tcp_socket_windows.cpp). System errors are the platform's own numbers
// (errno, or the Winsock code, which is a Win32 error); the connection's logic stays shared.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"
#include "transport/line.h"

namespace liftdesk::tcp_socket {

// An open socket: the descriptor (Windows: the SOCKET) and, on Windows, the event that input and
// the peer's close signal. socket is -1 when there is none.
struct Handle {
    std::intptr_t socket = -1;
    void* inputEvent = nullptr;
};

// One address of a host as the resolver gave it: a sockaddr, as long as the vector.
struct Address {
    std::vector<unsigned char> bytes;
};

// The addresses of `host` at `port` in the resolver's order. Fails with NameNotFound (detail: the
// resolver's words), or Other when the platform's sockets cannot start.
Result<std::vector<Address>> resolve(const std::string& host, std::uint16_t port);

// Connects within `timeoutMs` and sets TCP_NODELAY; the socket stays non-blocking. Fails with
// ConnectionRefused, Unreachable, TimedOut or Other, systemError the platform's reason.
Result<Handle> connectWithin(const Address& address, int timeoutMs);

// Releases the socket (and its event); the handle becomes empty.
void close(Handle& handle);

// Sends what the socket takes now: the bytes moved (0 when it takes none now), or -1 with
// `systemError` set when the connection failed. Never raises a signal.
long sendSome(const Handle& handle, const std::uint8_t* data, std::size_t count, int& systemError);

enum class Room { Ready, TimedOut, Failed };
// Waits at most `waitMs` until the socket takes bytes again; Failed sets `systemError`.
Room waitForRoom(const Handle& handle, int waitMs, int& systemError);

// Reads what has arrived: the bytes read, 0 when nothing is queued, -1 when the peer closed the
// connection or it failed.
long receiveSome(const Handle& handle, std::uint8_t* buffer, std::size_t capacity);

// Waits at most `waitMs` (-1: without limit) for input, the peer's close or `stop` (may be null).
Line::Wait waitReadable(const Handle& handle, int waitMs, const StopEvent* stop);

// The descriptor poll() can wait on: the socket on Linux, -1 on Windows (waits use waitReadable).
int pollHandle(const Handle& handle);

}  // namespace liftdesk::tcp_socket
