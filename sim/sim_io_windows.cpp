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

bool ServeWait::open(std::string& error) {
    close();
    if (!startSockets()) {
        error = "cannot start Windows sockets";
        return false;
    }
    socketEvent_ = ::WSACreateEvent();
    if (socketEvent_ == WSA_INVALID_EVENT || !stop_.create()) {
        error = "cannot create the wait's events: " + lastErrorText();
        close();
        return false;
    }
    return true;
}

void ServeWait::close() {
    stop_.close();
    if (socketEvent_ && socketEvent_ != WSA_INVALID_EVENT) ::WSACloseEvent(static_cast<WSAEVENT>(socketEvent_));
    socketEvent_ = nullptr;
}

// WaitForMultipleObjects cannot wait on a socket: each watched socket signals one event
// (WSAEventSelect), waited on beside the stop; WSAPoll, never waiting, tells which socket is ready.
// The sockets are asked first and again once tied to the event, so nothing that was ready before
// the tie is missed.
WaitEnd ServeWait::wait(Watch* watches, std::size_t count, std::chrono::nanoseconds timeout) {
    std::vector<WSAPOLLFD> fds;
    std::vector<Watch*> owners;
    for (Watch* w = watches; w != watches + count; ++w) {
        w->input = w->output = false;
        if (w->fd == kNoFd) continue;
        fds.push_back({socketOf(w->fd), static_cast<SHORT>(POLLRDNORM | (w->writable ? POLLWRNORM : 0)), 0});
        owners.push_back(w);
    }
    const auto pollNow = [&] {
        return fds.empty() ? 0 : ::WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), 0);
    };
    const WSAEVENT socketEvent = static_cast<WSAEVENT>(socketEvent_);
    int ready = pollNow();
    if (ready == 0 && !fds.empty()) {
        ::WSAResetEvent(socketEvent);
        for (const WSAPOLLFD& fd : fds)
            ::WSAEventSelect(fd.fd, socketEvent,
                             FD_READ | FD_ACCEPT | FD_CLOSE | ((fd.events & POLLWRNORM) ? FD_WRITE : 0));
        ready = pollNow();
    }
    if (ready == SOCKET_ERROR) return WaitEnd::Failed;
    WaitPlace place;
    place.event = socketEvent;
    // Something already ready: the stop is still asked first, without waiting.
    const WaitEnd end = waitForInput(&place, 1, &stop_, ready > 0 ? std::chrono::nanoseconds(0) : timeout);
    if (end == WaitEnd::Stopped || end == WaitEnd::Failed) return end;
    if (ready == 0 && end == WaitEnd::Ready) ready = pollNow();
    if (ready == SOCKET_ERROR) return WaitEnd::Failed;
    if (ready == 0) return end;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        owners[i]->input = (fds[i].revents & (POLLRDNORM | POLLHUP | POLLERR)) != 0;
        owners[i]->output = (fds[i].revents & POLLWRNORM) != 0;
    }
    return WaitEnd::Ready;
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
