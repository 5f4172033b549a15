#pragma once
// A line whose writes can be stalled, as a converter or adapter that stops taking bytes: a Line
// over one end of a local socket pair, the test holding the far end (the unit's side). Stalled, the
// line's output buffer is full, so a wait for room does not end, and a write fails as a line's
// write does when nothing is taken within its limit (WriteTimedOut), without waiting that limit.
// Linux only.

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "transport/line.h"

namespace liftdesk::test {

class StallingLine : public Line {
public:
    StallingLine() {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) return;
        near_ = ends[0];
        far_ = ends[1];
        const int small = 4096;  // a few writes fill it
        ::setsockopt(near_, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        ::setsockopt(far_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    ~StallingLine() override {
        for (const int fd : {near_, far_})
            if (fd >= 0) ::close(fd);
    }

    bool ready() const { return near_ >= 0; }

    // Stalled: the line takes no byte (its buffer is filled with bytes that never reach the unit's
    // side as requests: unstalling drops them). Not stalled: it takes bytes again.
    void setWriteStalled(bool stalled) {
        stalled_ = stalled;
        if (stalled) {
            const std::vector<std::uint8_t> block(1024, 0);
            while (::send(near_, block.data(), block.size(), MSG_NOSIGNAL) > 0) {
            }
        } else {
            std::uint8_t sink[1024];
            while (::read(far_, sink, sizeof sink) > 0) {
            }
        }
    }

    // What reached the unit's side since the last call.
    std::vector<std::uint8_t> takeWritten() {
        std::vector<std::uint8_t> got;
        std::uint8_t chunk[256];
        for (ssize_t n; (n = ::read(far_, chunk, sizeof chunk)) > 0;) got.insert(got.end(), chunk, chunk + n);
        return got;
    }

    Result<Done> open(const std::string&, long) override { return Done{}; }
    void close() override {}
    bool isOpen() const override { return near_ >= 0; }
    Result<Done> write(const std::uint8_t* data, std::size_t count) override {
        ++writes;
        if (stalled_) return Error::line(ErrorCode::WriteTimedOut, name());
        if (::send(near_, data, count, MSG_NOSIGNAL) != static_cast<ssize_t>(count))
            return Error::line(ErrorCode::LineGone, name());
        return Done{};
    }
    std::size_t read(std::uint8_t*, std::size_t) override { return 0; }
    int waitHandle() const override { return near_; }
    bool gone() const override { return false; }
    std::string name() const override { return "/dev/ttyStall"; }

    std::atomic<int> writes{0};  // calls of write(), stalled or not

private:
    int near_ = -1;
    int far_ = -1;
    std::atomic<bool> stalled_{false};
};

}  // namespace liftdesk::test
