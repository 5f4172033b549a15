#pragma once
// The serial port to the unit on Windows: a Line (transport/line.h) over the Win32 communications
// calls. Its waitable handle is an event, so waitHandle() is -1 and waits go through
// waitReadable(). Windows builds only.
//
// One overlapped read of a single byte is kept pending while the port is open; its event is the
// port's waitable handle. read() takes that byte plus whatever ClearCommError reports queued, then
// starts the next one-byte read. (Asking for more bytes than arrive would end only when cancelled
// on some drivers, whatever COMMTIMEOUTS say.) Open and close exclude every other call; a read
// and a write never wait for each other, so an answer is read while a write waits for the line.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "transport/line.h"
#include "transport/windows_serial_errors.h"

namespace liftdesk {

class WindowsSerialPort : public Line {
public:
    WindowsSerialPort();
    ~WindowsSerialPort() override;  // closes

    // Opens "COM1".."COM256" or a "\\.\..." device exclusively, 8N1 at `speed` (read back and
    // checked), no flow control, both directions purged. Any failure leaves the port closed.
    Result<Done> open(const std::string& name, long speed) override;
    // Cancels the pending read, purges both directions and closes; a closed port is left alone.
    void close() override;
    bool isOpen() const override;

    // A failure purges the output side.
    Result<Done> write(const std::uint8_t* data, std::size_t count) override;
    // A failed read purges the input side.
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override;
    int waitHandle() const override { return -1; }  // an event, not a descriptor: see readableEvent()
    // Waits on the read event and `stop` (may be null).
    Wait waitReadable(int waitMs, const StopEvent* stop = nullptr) const override;
    // Signalled while bytes wait to be read; for waits of one's own. Null when closed.
    void* readableEvent() const;

    bool gone() const override { return gone_.load(); }
    std::string name() const override;
    long speed() const override;  // as the driver reports it, 0 when closed

private:
    struct Io;
    Error fail(ErrorCode code, unsigned long win32Error, std::string detail = {});
    void startOneByteRead();  // with the read lock (or the port exclusively) held
    void noteFailure(unsigned long win32Error, unsigned long purgeFlags);

    // Held shared by reads, writes and queries, exclusively by open and close (which change the handle).
    mutable std::shared_mutex lifecycle_;
    std::mutex readMutex_;   // the pending one-byte read belongs to one reader at a time
    std::mutex writeMutex_;  // one write at a time: two requests never interleave their bytes
    Io* io_;  // the handle, events and OVERLAPPED blocks
    std::atomic<bool> gone_{false};
    std::string name_;
    std::string path_;
};

}  // namespace liftdesk
