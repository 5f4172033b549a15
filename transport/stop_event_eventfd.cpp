#include "transport/stop_event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace liftdesk {

bool StopEvent::create() {
    close();
    fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return fd_ >= 0;
}

void StopEvent::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void StopEvent::signal() {
    const std::uint64_t one = 1;
    // An eventfd counter cannot overflow from one write, so this cannot fail short of a bad fd.
    [[maybe_unused]] const ssize_t written = ::write(fd_, &one, sizeof one);
}

StopEvent::Wake StopEvent::wait(const Line& line) const {
    pollfd waits[2] = {{line.waitHandle(), POLLIN, 0}, {fd_, POLLIN, 0}};
    for (;;) {
        if (::poll(waits, 2, -1) >= 0) break;
        if (errno != EINTR) return Wake::Failed;
    }
    if (waits[1].revents != 0) return Wake::Stopped;
    return (waits[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ? Wake::HungUp : Wake::Input;
}

}  // namespace liftdesk
