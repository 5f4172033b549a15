#pragma once
// The unit at the far end of a pseudo-terminal, played by this process on a thread of its own:
// it answers requests through the unit model, or floods the line with garbage for a while. The
// window opens the terminal side by its path, as it would a serial port.

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "sim/request_stream.h"
#include "sim/unit_model.h"
#include "tests/app/garbage_stream.h"
#include "tests/support/pty_pair.h"

namespace liftdesk::test {

class PtyUnit {
public:
    PtyUnit() = default;
    ~PtyUnit() { stop(); }
    PtyUnit(const PtyUnit&) = delete;
    PtyUnit& operator=(const PtyUnit&) = delete;

    bool ok() const { return pty_.ok(); }
    const std::string& path() const { return pty_.path(); }

    // Answers every request that arrives until stopped.
    void startAnswering() {
        stop();
        thread_ = std::thread([this] { answer(); });
    }

    // Writes garbage as fast as the line takes it until `duration` has passed, then `tail` more
    // bytes, so that the stream can be made to end part-way through a frame.
    void startFlood(std::chrono::milliseconds duration, std::size_t tail) {
        stop();
        busy_ = true;
        thread_ = std::thread([this, duration, tail] {
            flood(duration, tail);
            busy_ = false;
        });
    }
    bool flooding() const { return busy_.load(); }
    std::uint64_t bytesSent() const { return sent_.load(); }

    // Ends the thread; the line stays open.
    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        stop_ = false;
    }

private:
    // Waits until the line takes more bytes; false when asked to stop.
    bool waitWritable() {
        pollfd p{pty_.controller(), POLLOUT, 0};
        return ::poll(&p, 1, 50) >= 0 && !stop_;
    }

    bool writeAll(const std::uint8_t* data, std::size_t count) {
        while (count > 0) {
            const ssize_t n = ::write(pty_.controller(), data, count);
            if (n > 0) {
                data += n;
                count -= static_cast<std::size_t>(n);
                sent_ += static_cast<std::uint64_t>(n);
            } else if (!waitWritable()) {
                return false;
            }
        }
        return true;
    }

    void flood(std::chrono::milliseconds duration, std::size_t tail) {
        GarbageStream garbage(20240917);
        std::uint8_t chunk[4096];
        const auto end = std::chrono::steady_clock::now() + duration;
        while (!stop_ && std::chrono::steady_clock::now() < end) {
            garbage.fill(chunk, sizeof chunk);
            if (!writeAll(chunk, sizeof chunk)) return;
        }
        garbage.fill(chunk, tail);
        writeAll(chunk, tail);
    }

    void answer() {
        RequestStream requests;
        UnitModel model;
        while (!stop_) {
            pollfd p{pty_.controller(), POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            std::uint8_t buffer[256];
            const ssize_t n = ::read(pty_.controller(), buffer, sizeof buffer);
            if (n <= 0) {
                // No program holds the terminal side: it reports a hang-up until one opens it.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            for (const RequestFrame& request :
                 requests.feed(buffer, static_cast<std::size_t>(n), std::chrono::steady_clock::now()))
                if (const auto reply = model.handle(request)) writeAll(reply->bytes.data(), reply->bytes.size());
        }
    }

    PtyPair pty_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> busy_{false};
    std::atomic<std::uint64_t> sent_{0};
};

}  // namespace liftdesk::test
