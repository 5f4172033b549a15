#pragma once
// The other end of the simulated unit, as a program would use it: opens the link like a serial
// port, writes requests and reads answers. Waits are hang guards, never measurements.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "protocol/frames.h"
#include "tests/protocol/hex.h"

namespace liftdesk::test {

using Bytes = std::vector<std::uint8_t>;

class PtyClient {
public:
    // Long enough for a loaded machine under a sanitizer; only reached when an answer is missing.
    static constexpr int kGuardMs = 5000;

    explicit PtyClient(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios t{};
        if (fd_ >= 0 && tcgetattr(fd_, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(fd_, TCSANOW, &t);
        }
    }
    ~PtyClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    PtyClient(const PtyClient&) = delete;
    PtyClient& operator=(const PtyClient&) = delete;

    bool ok() const { return fd_ >= 0; }

    bool send(const Bytes& bytes) { return ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()); }
    bool send(const std::string& hex) {
        const FrameBytes f = hexFrame(hex);
        return send(Bytes(f.begin(), f.end()));
    }
    bool send(const RequestFrame& r) { return send(Bytes(r.bytes.begin(), r.bytes.end())); }

    // Whatever is readable within `waitMs`, in one read; empty when nothing came.
    Bytes readSome(int waitMs) {
        Bytes out(4096);
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) return {};
        const ssize_t n = ::read(fd_, out.data(), out.size());
        out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return out;
    }

    // Exactly `count` bytes, or fewer when the guard runs out.
    Bytes read(std::size_t count) {
        Bytes out;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMs);
        while (out.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            std::uint8_t buf[256];
            const ssize_t n = ::read(fd_, buf, std::min(sizeof buf, count - out.size()));
            if (n <= 0) break;
            out.insert(out.end(), buf, buf + n);
        }
        return out;
    }

    // The next answer in hex, "" when none came before the guard.
    std::string readFrameHex() {
        const Bytes b = read(kFrameSize);
        if (b.size() != kFrameSize) return "";
        FrameBytes f{};
        std::copy(b.begin(), b.end(), f.begin());
        return frameToHex(f);
    }

    std::string exchange(const std::string& requestHex) {
        send(requestHex);
        return readFrameHex();
    }

private:
    int fd_ = -1;
};

}  // namespace liftdesk::test
