#pragma once
// The serial port to the unit over POSIX termios: one backend of Line. Open and close exclude every
// other call; reads and writes share the open descriptor and never wait for each other, so an
// answer is read while a write waits (up to 3 s) for a line whose output is stopped.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>

#include <termios.h>

#include "transport/device_diagnosis.h"
#include "transport/line.h"

namespace liftdesk {

class SerialPort : public Line {
public:
    SerialPort() = default;
    ~SerialPort() override;  // closes

    // Opens an existing device read/write, non-blocking, exclusive (TIOCEXCL and an advisory lock,
    // which holds against root too), raw 8N1 at `speed`, other line settings as the driver has
    // them, both directions flushed. A name without a slash is looked for under /dev/. The terminal
    // this process runs in (/dev/tty, or its device under any name) is refused untouched. Errors:
    // NoSuchDevice, PermissionDenied (group), InUse (holder), BadSpeed (detail: the speed),
    // NotSerial (anything but a character device, /dev/ptmx, a device that is no terminal),
    // OwnTerminal, Other; subject is the device path. Before any setting is touched, another
    // program that has it (a lock or the exclusive flag, a UUCP lock file, or merely open: the walk
    // over /proc, only when the cheap checks found nobody) makes it InUse, with the holder and, as
    // detail, how it holds it.
    Result<Done> open(const std::string& name, long speed) override;
    // Where open looks for other holders (tests: a lock folder of their own).
    void setHolderSearch(HolderSearch where) { holderSearch_ = std::move(where); }
    void setOpenersLook(OpenersLook look) override { openersLook_ = look; }
    std::string lockLessOpener() const override;

    // Flushes both directions, puts back the line settings found at open and closes.
    void close() override;
    bool isOpen() const override { return fd_.load() >= 0; }

    // A failure (not a time-out) flushes the output side.
    Result<Done> write(const std::uint8_t* data, std::size_t count) override;
    // A failure flushes the input side.
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override;
    // The open line at another speed, both directions flushed; BadSpeed leaves the old one.
    Result<Done> setSpeed(long speed) override;
    int waitHandle() const override { return fd_.load(); }

    // A read, write or query failed with EIO, ENXIO or ENODEV (adapter unplugged, peer hung up).
    bool gone() const override { return gone_.load(); }
    std::string name() const override;  // the device path
    long speed() const override;

private:
    Error fail(ErrorCode code, int fd, int savedErrno);
    void noteFailure(int fd, int savedErrno, int flushDirection);

    // Held shared by reads, writes and queries, exclusively by open and close (which change fd_).
    mutable std::shared_mutex lifecycle_;
    std::mutex writeMutex_;  // one write at a time: two requests never interleave their bytes
    std::atomic<int> fd_{-1};
    std::atomic<bool> gone_{false};
    std::string path_;
    long requestedSpeed_ = 0;
    termios savedSettings_{};  // the line's settings before open, put back at close
    bool haveSavedSettings_ = false;
    HolderSearch holderSearch_;
    OpenersLook openersLook_ = OpenersLook::AtOpen;
};

}  // namespace liftdesk
