#include "sim/sim_io.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "transport/line_speed.h"

namespace liftdesk::sim_io {

bool startSockets() { return true; }

void preciseWaits() { ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); }

bool waitAll(Watch* watches, std::size_t count, std::chrono::nanoseconds timeout) {
    std::vector<pollfd> fds(count);
    for (std::size_t i = 0; i < count; ++i)
        fds[i] = {static_cast<int>(watches[i].fd), static_cast<short>(POLLIN | (watches[i].writable ? POLLOUT : 0)), 0};
    timespec wait{};
    if (timeout.count() >= 0)
        wait = {static_cast<time_t>(timeout.count() / 1'000'000'000), static_cast<long>(timeout.count() % 1'000'000'000)};
    if (ppoll(fds.data(), fds.size(), timeout.count() >= 0 ? &wait : nullptr, nullptr) < 0) {
        for (Watch* w = watches; w != watches + count; ++w) w->input = w->output = false;
        return errno == EINTR;
    }
    for (std::size_t i = 0; i < count; ++i) {
        watches[i].input = (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
        watches[i].output = (fds[i].revents & POLLOUT) != 0;
    }
    return true;
}

bool Waker::open(std::string& error) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    read_ = ends[0];
    write_ = ends[1];
    return true;
}

void Waker::close() {
    for (SimFd* fd : {&read_, &write_}) {
        if (*fd != kNoFd) ::close(static_cast<int>(*fd));
        *fd = kNoFd;
    }
}

void Waker::wake() {
    const char byte = 0;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    (void)!::write(static_cast<int>(write_), &byte, 1);
}

SimFd acceptClient(SimFd listener) {
    const int fd = accept4(static_cast<int>(listener), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return kNoFd;
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

long readSome(SimFd fd, bool, void* buffer, std::size_t capacity) {
    return static_cast<long>(::read(static_cast<int>(fd), buffer, capacity));
}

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
