#pragma once
// The serial port to the unit, over POSIX termios. No thread of its own: the receive worker reads,
// the window's thread opens, writes and closes; reads and writes are serialised by one lock.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include <termios.h>

namespace liftdesk {

class CSerialLink {
public:
    enum class OpenError { None, NoSuchDevice, PermissionDenied, InUse, BadSpeed, NotSerial, OwnTerminal, Other };

    static constexpr int kWriteTimeoutMs = 3000;

    CSerialLink() = default;
    ~CSerialLink();  // closes
    CSerialLink(const CSerialLink&) = delete;
    CSerialLink& operator=(const CSerialLink&) = delete;

    // Opens an existing device read/write, non-blocking, exclusive (TIOCEXCL and an advisory lock,
    // which holds against root too), raw 8N1 at `speed`, other line settings as the driver has
    // them, both directions flushed. A name without a slash is looked for under /dev/. The terminal
    // this process runs in (/dev/tty, or its device under any name) is refused untouched. Any
    // failure leaves the port closed and keeps the reason (lastOpenError, lastOpenErrorText).
    bool open(const std::string& name, long speed);

    // Flushes both directions, puts back the line settings found at open and closes; a closed port
    // is left alone.
    void close();
    bool isOpen() const { return fd_.load() >= 0; }

    // Waits at most kWriteTimeoutMs for the line to take all bytes; never retries. Returns the
    // count moved, 0 on time-out or failure (a failure flushes the output side).
    std::size_t write(const std::uint8_t* data, std::size_t count);

    // Reads what the driver has queued, at most `capacity` bytes; never waits for more. 0 when
    // nothing is queued or the read failed (a failure flushes the input side).
    std::size_t read(std::uint8_t* buffer, std::size_t capacity);

    // The device went away while open (adapter unplugged, peer hung up): a read, write or query
    // failed with EIO, ENXIO or ENODEV. Cleared by the next successful open.
    bool deviceGone() const { return gone_.load(); }

    OpenError lastOpenError() const { return error_; }
    std::string lastOpenErrorText() const { return errorText_; }  // a sentence for the user
    int nativeHandle() const { return fd_.load(); }               // -1 when closed
    std::string devicePath() const;                               // of the last open
    long speed() const;                                           // as the driver reports it, 0 when closed

private:
    bool fail(OpenError error, int fd, int savedErrno);
    void noteFailure(int fd, int savedErrno, int flushDirection);

    mutable std::mutex mutex_;
    std::atomic<int> fd_{-1};
    std::atomic<bool> gone_{false};
    std::string path_;
    long requestedSpeed_ = 0;
    OpenError error_ = OpenError::None;
    std::string errorText_;
    termios savedSettings_{};  // the line's settings before open, put back at close
    bool haveSavedSettings_ = false;
};

}  // namespace liftdesk
