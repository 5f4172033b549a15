/*
 * Carries the simulated unit's waits and byte transfers to Linux system calls, narrowing each
 * SimFd back to the int it was made from. A failed call leaves its reason in errno, which
 * wouldBlock and lastErrorText read afterwards, so they must be asked before another call
 * overwrites it.
 */
#include "sim/sim_io.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "transport/line_speed.h"

namespace liftdesk::sim_io {

bool startSockets() { return true; }

// The slack is in nanoseconds and belongs to the calling thread alone. It is 1 because 0 would
// bring the default slack back.
void preciseWaits() { ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); }

bool ServeWait::open(std::string& error) {
    if (stop_.create()) return true;
    error = std::string("cannot create the stop event: ") + std::strerror(errno);
    return false;
}

void ServeWait::close() { stop_.close(); }

WaitEnd ServeWait::wait(Watch* watches, std::size_t count, std::chrono::nanoseconds timeout) {
    std::vector<WaitPlace> places(count);
    for (std::size_t i = 0; i < count; ++i) {
        places[i].descriptor = static_cast<int>(watches[i].fd);
        places[i].forRoom = watches[i].writable;
    }
    const WaitEnd end = waitForInput(places.data(), count, &stop_, timeout);
    // Copied back whatever ended the wait, so findings from an earlier round do not linger.
    for (std::size_t i = 0; i < count; ++i) {
        watches[i].input = places[i].input;
        watches[i].output = places[i].room;
    }
    return end;
}

SimFd acceptClient(SimFd listener) {
    // On Linux an accepted socket does not take over the listener's non-blocking mode, so it is
    // asked for here.
    const int fd = accept4(static_cast<int>(listener), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return kNoFd;
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

long readSome(SimFd fd, bool, void* buffer, std::size_t capacity) {
    return static_cast<long>(::read(static_cast<int>(fd), buffer, capacity));
}

// send works on sockets only, so the terminal goes through write.
long writeSome(SimFd fd, bool socket, const void* data, std::size_t count) {
    // MSG_NOSIGNAL: a client that has gone must not end the unit with SIGPIPE.
    return static_cast<long>(socket ? ::send(static_cast<int>(fd), data, count, MSG_NOSIGNAL)
                                    : ::write(static_cast<int>(fd), data, count));
}

bool wouldBlock() { return errno == EAGAIN || errno == EINTR; }

std::string lastErrorText() { return std::strerror(errno); }

void closeFd(SimFd fd, bool) {
    if (fd != kNoFd) ::close(static_cast<int>(fd));
}

bool terminalRunsAt(SimFd fd, long speed) { return lineSpeed(static_cast<int>(fd)) == speed; }

}  // namespace liftdesk::sim_io
