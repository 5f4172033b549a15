#pragma once
// A pseudo-terminal pair standing in for a serial port: the link opens the terminal side by its
// path, the test plays the unit on the controlling side.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/frames.h"

namespace liftdesk::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(const FrameBytes& frame) { return {frame.begin(), frame.end()}; }

class PtyPair {
public:
    PtyPair() {
        int terminal = -1;
        char name[128] = {};
        if (openpty(&controller_, &terminal, name, nullptr, nullptr) != 0) return;
        // Only the link holds the terminal side open, as with a real device.
        ::close(terminal);
        fcntl(controller_, F_SETFL, fcntl(controller_, F_GETFL) | O_NONBLOCK);
        path_ = name;
    }
    ~PtyPair() { hangUp(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return controller_ >= 0; }
    const std::string& path() const { return path_; }
    int controller() const { return controller_; }

    // The unit goes away: the terminal side sees a hang-up.
    void hangUp() {
        if (controller_ >= 0) ::close(controller_);
        controller_ = -1;
    }

    bool send(const Bytes& bytes) const {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(controller_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Exactly `count` bytes from the link, or fewer when they do not come within five seconds
    // (a guard against a hang, not a timing check).
    Bytes receive(std::size_t count) const {
        Bytes got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
            pollfd p{controller_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            std::uint8_t buffer[512];
            const ssize_t n = ::read(controller_, buffer, std::min(sizeof buffer, count - got.size()));
            if (n > 0) got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

private:
    int controller_ = -1;
    std::string path_;
};

}  // namespace liftdesk::test
