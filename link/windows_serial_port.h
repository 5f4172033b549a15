#pragma once
// The serial port to the unit on Windows, with the same contract as CSerialLink (serial_link.h):
// open by name, close, write within kWriteTimeoutMs, read what is queued without waiting, a
// waitable event, device-gone detection. Windows builds only.
//
// One overlapped read of a single byte is kept pending while the port is open; its event is the
// port's waitable handle. read() takes that byte plus whatever ClearCommError reports queued, then
// starts the next one-byte read. (Asking for more bytes than arrive would end only when cancelled
// on some drivers, whatever COMMTIMEOUTS say.)

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "link/windows_serial_errors.h"

namespace liftdesk {

class WindowsSerialPort {
public:
    using OpenError = windows_serial::OpenError;
    enum class Wait { Readable, Stopped, TimedOut };

    static constexpr int kWriteTimeoutMs = 3000;

    WindowsSerialPort();
    ~WindowsSerialPort();  // closes
    WindowsSerialPort(const WindowsSerialPort&) = delete;
    WindowsSerialPort& operator=(const WindowsSerialPort&) = delete;

    // Opens "COM1".."COM256" or a "\\.\..." device exclusively, 8N1 at `speed` (read back and
    // checked), no flow control, both directions purged. Any failure leaves the port closed and
    // keeps the reason (lastOpenError, lastOpenErrorText).
    bool open(const std::string& name, long speed);

    // Cancels the pending read, purges both directions and closes; a closed port is left alone.
    void close();
    bool isOpen() const;

    // Waits at most kWriteTimeoutMs for the line to take all bytes; never retries. Returns the
    // count moved, 0 on time-out or failure (which purge the output side).
    std::size_t write(const std::uint8_t* data, std::size_t count);

    // Reads what has arrived, at most `capacity` bytes; never waits. 0 when nothing has arrived or
    // the read failed (which purges the input side).
    std::size_t read(std::uint8_t* buffer, std::size_t capacity);

    // Waits at most waitMs (-1: without limit) until bytes can be read or `stopEvent` (a Windows
    // event handle, may be null) is signalled.
    Wait waitReadable(int waitMs, void* stopEvent = nullptr) const;

    // Signalled while bytes wait to be read; for waits of one's own. Null when closed.
    void* readableEvent() const;

    // The device went away while open (adapter unplugged, driver stopped). Cleared by the next open.
    bool deviceGone() const { return gone_.load(); }

    OpenError lastOpenError() const { return error_; }
    std::string lastOpenErrorText() const { return errorText_; }
    std::string devicePath() const { return path_; }
    long speed() const;  // as the driver reports it, 0 when closed

private:
    struct Io;
    bool fail(OpenError error, unsigned long win32Error);
    void startOneByteRead();  // with mutex_ held
    void noteFailure(unsigned long win32Error, unsigned long purgeFlags);

    mutable std::mutex mutex_;
    Io* io_;  // the handle, events and OVERLAPPED blocks
    std::atomic<bool> gone_{false};
    std::string name_;
    std::string path_;
    OpenError error_ = OpenError::None;
    std::string errorText_;
};

}  // namespace liftdesk
