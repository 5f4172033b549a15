#include "transport/stop_event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <vector>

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

bool StopEvent::created() const { return fd_ >= 0; }

void StopEvent::signal() {
    const std::uint64_t one = 1;
    // An eventfd counter cannot overflow from one write, so this cannot fail short of a bad fd;
    // nothing reads it, so it stays readable.
    [[maybe_unused]] const ssize_t written = ::write(fd_, &one, sizeof one);
}

WaitEnd waitForInput(WaitPlace* places, std::size_t count, const StopEvent* stop, std::chrono::nanoseconds timeout) {
    // The stop first, so that it wins; a negative descriptor is skipped by ppoll. A few places
    // (every wait of ours) take no allocation.
    pollfd few[8];
    std::vector<pollfd> many;
    if (count + 1 > std::size(few)) many.resize(count + 1);
    pollfd* const fds = many.empty() ? few : many.data();
    fds[0] = {stop ? stop->descriptor() : -1, POLLIN, 0};
    for (std::size_t i = 0; i < count; ++i) {
        places[i].input = places[i].hungUp = places[i].room = false;
        fds[i + 1] = {places[i].descriptor, static_cast<short>((places[i].forInput ? POLLIN : 0) | (places[i].forRoom ? POLLOUT : 0)), 0};
    }
    timespec limit{};
    if (timeout.count() >= 0)
        limit = {static_cast<time_t>(timeout.count() / 1'000'000'000), static_cast<long>(timeout.count() % 1'000'000'000)};
    const int ready = ::ppoll(fds, count + 1, timeout.count() >= 0 ? &limit : nullptr, nullptr);
    if (ready < 0) return errno == EINTR ? WaitEnd::Interrupted : WaitEnd::Failed;
    if (fds[0].revents != 0) return WaitEnd::Stopped;
    if (ready == 0) return WaitEnd::TimedOut;
    for (std::size_t i = 0; i < count; ++i) {
        const short seen = fds[i + 1].revents;
        places[i].hungUp = (seen & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        places[i].input = places[i].hungUp || (seen & POLLIN) != 0;
        places[i].room = (seen & POLLOUT) != 0;
    }
    return WaitEnd::Ready;
}

}  // namespace liftdesk
