/*
 * Moves bytes over a file descriptor with plain write, poll and read calls, so that tests need not
 * deal with partial transfers or waiting.
 */
#include "tests/support/byte_line.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace liftdesk::test {

// Resetting the descriptor makes a second call harmless, such as the destructor's after an
// explicit close.
void ByteLine::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool ByteLine::send(const Bytes& bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

Bytes ByteLine::receive(std::size_t count, std::chrono::milliseconds limit) const {
    Bytes got;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd_, POLLIN, 0};
        // Waiting in slices of 100 ms lets the loop look at the deadline again.
        if (::poll(&p, 1, 100) <= 0) continue;
        std::uint8_t buffer[512];
        // Only the missing bytes are requested, so surplus ones stay in the line for the next
        // call.
        const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - got.size()));
        if (n > 0) {
            got.insert(got.end(), buffer, buffer + n);
        } else {
            // No program holds the other side yet, or it just let go: it may open it again.
            ::usleep(1000);
        }
    }
    return got;
}

Bytes ByteLine::readSome(std::chrono::milliseconds wait) const {
    Bytes out(4096);
    pollfd p{fd_, POLLIN, 0};
    // One read takes at most 4096 bytes.
    if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return {};
    const ssize_t n = ::read(fd_, out.data(), out.size());
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

}  // namespace liftdesk::test
