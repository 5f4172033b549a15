#include "sim/sim_io.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <vector>

#include "files/system_error.h"

namespace liftdesk::sim_io {

namespace {
SOCKET socketOf(SimFd fd) { return static_cast<SOCKET>(fd); }
}  // namespace

bool startSockets() {
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

void preciseWaits() {}

bool waitAll(Watch* watches, std::size_t count, std::chrono::nanoseconds timeout) {
    // WSAPoll is given only the places in use.
    std::vector<WSAPOLLFD> fds;
    std::vector<Watch*> owners;
    for (Watch* w = watches; w != watches + count; ++w) {
        w->input = w->output = false;
        if (w->fd == kNoFd) continue;
        fds.push_back({socketOf(w->fd), static_cast<SHORT>(POLLRDNORM | (w->writable ? POLLWRNORM : 0)), 0});
        owners.push_back(w);
    }
    // Rounded up to whole milliseconds, so an answer is never sent early.
    const int waitMs = timeout.count() < 0 ? -1
                       : static_cast<int>((timeout.count() + 999'999) / 1'000'000);
    if (::WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), waitMs) == SOCKET_ERROR) return false;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        owners[i]->input = (fds[i].revents & (POLLRDNORM | POLLHUP | POLLERR)) != 0;
        owners[i]->output = (fds[i].revents & POLLWRNORM) != 0;
    }
    return true;
}

// Windows has no pipe that WSAPoll waits on: a datagram socket on the loopback interface sends
// itself the wake-up.
bool Waker::open(std::string& error) {
    if (!startSockets()) {
        error = "cannot start Windows sockets";
        return false;
    }
    const SOCKET s = ::WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    if (s == INVALID_SOCKET || ::bind(s, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        ::connect(s, reinterpret_cast<sockaddr*>(&address), size) != 0 || !setNonBlocking(static_cast<SimFd>(s))) {
        error = "cannot create the wake-up socket: " + lastErrorText();
        if (s != INVALID_SOCKET) ::closesocket(s);
        return false;
    }
    read_ = write_ = static_cast<SimFd>(s);
    return true;
}

void Waker::close() {
    if (read_ != kNoFd) ::closesocket(socketOf(read_));
    read_ = write_ = kNoFd;
}

void Waker::wake() {
    const char byte = 0;
    ::send(socketOf(write_), &byte, 1, 0);
}

bool setNonBlocking(SimFd socket) {
    // Winsock defines the request as an unsigned constant with the top bit set and takes it as a long.
    u_long nonBlocking = 1;
    return ::ioctlsocket(socketOf(socket), static_cast<long>(FIONBIO), &nonBlocking) == 0;
}

SimFd acceptClient(SimFd listener) {
    const SOCKET s = ::accept(socketOf(listener), nullptr, nullptr);
    if (s == INVALID_SOCKET) return kNoFd;
    setNonBlocking(static_cast<SimFd>(s));
    ::SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    const BOOL on = TRUE;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    return static_cast<SimFd>(s);
}

long readSome(SimFd fd, bool, void* buffer, std::size_t capacity) {
    return ::recv(socketOf(fd), static_cast<char*>(buffer), static_cast<int>(capacity), 0);
}

long writeSome(SimFd fd, bool, const void* data, std::size_t count) {
    return ::send(socketOf(fd), static_cast<const char*>(data), static_cast<int>(count), 0);
}

bool wouldBlock() {
    const int e = ::WSAGetLastError();
    return e == WSAEWOULDBLOCK || e == WSAEINTR;
}

std::string lastErrorText() { return systemErrorText(::WSAGetLastError()); }

void closeFd(SimFd fd, bool) {
    if (fd != kNoFd) ::closesocket(socketOf(fd));
}

bool terminalRunsAt(SimFd, long) { return true; }

}  // namespace liftdesk::sim_io
