#pragma once
// The hidden raw-data monitor's two logs of everything received. Appended by the receive worker,
// taken by the window's timer; every member is thread-safe and none waits for long.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace liftdesk {

class RawMonitor {
public:
    static constexpr std::size_t kTextLogLimit = 15000;
    static constexpr std::size_t kHexLogLimit = 500;
    static constexpr std::size_t kHexChunkLimit = 768;  // characters rendered per chunk

    // Worker: the bytes up to the first zero byte go to the text log, every byte (as "XX ", at most
    // kHexChunkLimit characters) to the hex log; a log that grows past its limit is emptied at once.
    // Sets the update-pending flag.
    void append(const std::uint8_t* data, std::size_t count);

    // Window timer: when an update is pending, clears the flag, copies both logs, returns true.
    bool takeUpdate(std::string& textLog, std::string& hexLog);

    bool updatePending() const;  // an update waits to be taken
    void clear();                // empties both logs
    std::string textLog() const;
    std::string hexLog() const;

private:
    mutable std::mutex mutex_;
    std::string text_;
    std::string hex_;
    bool pending_ = false;
};

}  // namespace liftdesk
