#include "link/serial_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "link/device_diagnosis.h"
#include "link/line_speed.h"

namespace liftdesk {

namespace {
bool isGoneErrno(int e) { return e == EIO || e == ENXIO || e == ENODEV; }

CSerialLink::OpenError classifyOpenErrno(int e) {
    switch (e) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR: return CSerialLink::OpenError::NoSuchDevice;
    case EACCES:
    case EPERM: return CSerialLink::OpenError::PermissionDenied;
    case EBUSY: return CSerialLink::OpenError::InUse;
    case ENOTTY: return CSerialLink::OpenError::NotSerial;
    default: return CSerialLink::OpenError::Other;
    }
}

// Raw: the line discipline must pass every byte through untouched. Software flow control goes too,
// as 0x11 and 0x13 occur inside frames; hardware flow control and modem lines stay as they are.
void makeRaw8N1(termios& tio) {
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                          IXOFF | IXANY | INPCK);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    tio.c_cflag |= CS8 | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
}

std::string openErrorText(CSerialLink::OpenError error, const std::string& path, long speed, int savedErrno) {
    using E = CSerialLink::OpenError;
    switch (error) {
    case E::None: return {};
    case E::NoSuchDevice:
        return "There is no device " + path + ": check the port name and that the adapter is plugged in.";
    case E::PermissionDenied: {
        const std::string group = deviceGroup(path);
        if (group.empty()) return "No permission to open " + path + ".";
        return "No permission to open " + path + ": join the group \"" + group + "\" (sudo usermod -aG " + group +
               " $USER), then log out and in again for it to take effect.";
    }
    case E::InUse: {
        const std::string holder = deviceHolder(path);
        return path + " is in use by another program" + (holder.empty() ? "." : ": " + holder + ".");
    }
    case E::BadSpeed: return "The line " + path + " cannot take a speed of " + std::to_string(speed) + " bit/s.";
    case E::NotSerial: return path + " is not a serial port.";
    case E::OwnTerminal:
        return path + " is the terminal this program runs in, not a serial port: give the port the unit is on "
                      "(such as /dev/ttyUSB0).";
    case E::Other: break;
    }
    return "Cannot open " + path + ": " + std::strerror(savedErrno) + ".";
}
}  // namespace

CSerialLink::~CSerialLink() { close(); }

bool CSerialLink::fail(OpenError error, int fd, int savedErrno) {
    if (fd >= 0 && haveSavedSettings_) tcsetattr(fd, TCSANOW, &savedSettings_);
    haveSavedSettings_ = false;
    if (fd >= 0) ::close(fd);
    error_ = error;
    // Composed after the close, so that the search for a holder does not find this very attempt.
    errorText_ = openErrorText(error, path_, requestedSpeed_, savedErrno);
    return false;
}

bool CSerialLink::open(const std::string& name, long speed) {
    close();
    std::lock_guard<std::mutex> lock(mutex_);
    path_ = liftdesk::devicePath(name);
    requestedSpeed_ = speed;
    error_ = OpenError::None;
    errorText_.clear();
    gone_ = false;

    // Checked before touching the device: a zero rate would hang up a real line.
    if (speed <= 0) return fail(OpenError::BadSpeed, -1, EINVAL);
    // Frame bytes written to the user's own terminal would garble it, and a raw mode left behind
    // would leave the shell without echo or Ctrl-C.
    if (isControllingTerminal(path_)) return fail(OpenError::OwnTerminal, -1, EINVAL);

    const int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        return fail(classifyOpenErrno(e), -1, e);
    }
    // Root ignores TIOCEXCL, so the advisory lock is what refuses a second open by root. It sits
    // on the device itself, so two names of one device clash.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        return fail(e == EWOULDBLOCK ? OpenError::InUse : OpenError::Other, fd, e);
    }
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) {
        const int e = errno;
        return fail(e == ENOTTY || e == EINVAL ? OpenError::NotSerial : OpenError::Other, fd, e);
    }
    savedSettings_ = tio;
    haveSavedSettings_ = true;
    if (ioctl(fd, TIOCEXCL) != 0) {
        const int e = errno;
        return fail(OpenError::Other, fd, e);
    }
    makeRaw8N1(tio);
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        const int e = errno;
        return fail(OpenError::Other, fd, e);
    }
    if (!setLineSpeed(fd, speed)) return fail(OpenError::BadSpeed, fd, EINVAL);
    tcflush(fd, TCIOFLUSH);
    fd_ = fd;
    return true;
}

void CSerialLink::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    const int fd = fd_.exchange(-1);
    if (fd < 0) return;
    // Flushing first also keeps close() from waiting for the driver to drain the output.
    tcflush(fd, TCIOFLUSH);
    // As serial tools do: the next program finds the line as it was before ours.
    if (haveSavedSettings_) tcsetattr(fd, TCSANOW, &savedSettings_);
    haveSavedSettings_ = false;
    ioctl(fd, TIOCNXCL);
    ::close(fd);  // drops the advisory lock too
}

void CSerialLink::noteFailure(int fd, int savedErrno, int flushDirection) {
    if (isGoneErrno(savedErrno))
        gone_ = true;
    else
        tcflush(fd, flushDirection);
}

std::size_t CSerialLink::write(const std::uint8_t* data, std::size_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int fd = fd_.load();
    if (fd < 0 || count == 0) return 0;

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
    std::size_t moved = 0;
    while (moved < count) {
        const ssize_t n = ::write(fd, data + moved, count - moved);
        if (n > 0) {
            moved += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            noteFailure(fd, errno, TCOFLUSH);
            return 0;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return 0;  // time-out: what the driver took stays with it
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return 0;
        if (ready < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            noteFailure(fd, ready < 0 ? errno : EIO, TCOFLUSH);
            return 0;
        }
    }
    return moved;
}

std::size_t CSerialLink::read(std::uint8_t* buffer, std::size_t capacity) {
    const int fd = fd_.load();
    if (fd < 0 || capacity == 0) return 0;
    // Nothing queued: return without the lock, so an idle poll never waits behind a slow write.
    int queued = 0;
    if (ioctl(fd, FIONREAD, &queued) != 0) {
        noteFailure(fd, errno, TCIFLUSH);
        return 0;
    }
    if (queued <= 0) return 0;

    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_.load() != fd) return 0;
    const ssize_t n = ::read(fd, buffer, std::min(static_cast<std::size_t>(queued), capacity));
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) noteFailure(fd, errno, TCIFLUSH);
    return 0;
}

std::string CSerialLink::devicePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

long CSerialLink::speed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    const int fd = fd_.load();
    return fd < 0 ? 0 : lineSpeed(fd);
}

}  // namespace liftdesk
