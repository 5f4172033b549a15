#include "transport/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "transport/device_diagnosis.h"
#include "transport/line_speed.h"

namespace liftdesk {

namespace {
bool isGoneErrno(int e) { return e == EIO || e == ENXIO || e == ENODEV; }

ErrorCode classifyOpenErrno(int e) {
    switch (e) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR: return ErrorCode::NoSuchDevice;
    case EACCES:
    case EPERM: return ErrorCode::PermissionDenied;
    case EBUSY: return ErrorCode::InUse;
    case ENOTTY: return ErrorCode::NotSerial;
    default: return ErrorCode::Other;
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

}  // namespace

SerialPort::~SerialPort() { close(); }

Error SerialPort::fail(ErrorCode code, int fd, int savedErrno) {
    if (fd >= 0 && haveSavedSettings_) tcsetattr(fd, TCSANOW, &savedSettings_);
    haveSavedSettings_ = false;
    if (fd >= 0) ::close(fd);
    Error error{code, savedErrno, path_, {}, {}, {}};
    if (code == ErrorCode::PermissionDenied) error.group = deviceGroup(path_);
    // Looked for after the close, so that the search for a holder does not find this very attempt.
    if (code == ErrorCode::InUse) {
        error.holder = deviceHolder(path_);
        error.detail = kHeldLocked;
    }
    if (code == ErrorCode::BadSpeed) error.detail = std::to_string(requestedSpeed_);
    return error;
}

Result<Done> SerialPort::open(const std::string& name, long speed) {
    close();
    std::unique_lock<std::shared_mutex> lock(lifecycle_);
    path_ = liftdesk::devicePath(name);
    requestedSpeed_ = speed;
    gone_ = false;

    // Checked before touching the device: a zero rate would hang up a real line.
    if (speed <= 0) return fail(ErrorCode::BadSpeed, -1, EINVAL);
    // Frame bytes written to the user's own terminal would garble it, and a raw mode left behind
    // would leave the shell without echo or Ctrl-C.
    if (isControllingTerminal(path_)) return fail(ErrorCode::OwnTerminal, -1, EINVAL);
    // Only a character device can be a serial port: a FIFO or a file is not opened at all (an open
    // would wake a FIFO's writer), nor /dev/ptmx, whose open makes a new pseudo-terminal.
    struct stat node {};
    if (::stat(path_.c_str(), &node) == 0 && (!S_ISCHR(node.st_mode) || isPtyMultiplexer(node.st_rdev)))
        return fail(ErrorCode::NotSerial, -1, ENOTTY);

    const int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        return fail(classifyOpenErrno(e), -1, e);
    }
    // Root ignores TIOCEXCL, so the advisory lock is what refuses a second open by root. It sits
    // on the device itself, so two names of one device clash.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        return fail(e == EWOULDBLOCK ? ErrorCode::InUse : ErrorCode::Other, fd, e);
    }
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) {
        const int e = errno;
        return fail(e == ENOTTY || e == EINVAL ? ErrorCode::NotSerial : ErrorCode::Other, fd, e);
    }
    // A program that has the port without locking it (a plain reader, a tool that only writes a
    // lock file) would share it and take the unit's answers: refused, with its name, before any
    // setting is touched. The cheap checks first (the lock above, and the exclusive flag, which
    // failed the open with EBUSY); the walk over /proc only when they found nobody, and not at all
    // here when the line's user asks for it only once answers fail to come (lockLessOpener).
    DeviceHold hold = lockedHolder(path_, holderSearch_);
    if (hold.holder.empty() && openersLook_ == OpenersLook::AtOpen) hold = openHolder(path_, holderSearch_);
    if (!hold.holder.empty()) {
        ::close(fd);
        Error busy{ErrorCode::InUse, EBUSY, path_, {}, {}, {}};
        busy.holder = hold.holder;
        busy.detail = hold.how;
        return busy;
    }
    savedSettings_ = tio;
    haveSavedSettings_ = true;
    if (ioctl(fd, TIOCEXCL) != 0) {
        const int e = errno;
        return fail(ErrorCode::Other, fd, e);
    }
    makeRaw8N1(tio);
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        const int e = errno;
        return fail(ErrorCode::Other, fd, e);
    }
    if (!setLineSpeed(fd, speed)) return fail(ErrorCode::BadSpeed, fd, EINVAL);
    tcflush(fd, TCIOFLUSH);
    fd_ = fd;
    return Done{};
}

std::string SerialPort::lockLessOpener() const {
    if (openersLook_ != OpenersLook::WhenAnswersFail || !isOpen()) return {};
    return openHolder(path_, holderSearch_).holder;
}

void SerialPort::close() {
    std::unique_lock<std::shared_mutex> lock(lifecycle_);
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

void SerialPort::noteFailure(int fd, int savedErrno, int flushDirection) {
    if (isGoneErrno(savedErrno))
        gone_ = true;
    else
        tcflush(fd, flushDirection);
}

Result<Done> SerialPort::write(const std::uint8_t* data, std::size_t count) {
    std::shared_lock<std::shared_mutex> lock(lifecycle_);
    std::lock_guard<std::mutex> oneWriter(writeMutex_);
    const int fd = fd_.load();
    if (fd < 0) return Error{ErrorCode::LineGone, EBADF, path_, {}, {}, {}};
    const auto timedOut = [&] { return Error{ErrorCode::WriteTimedOut, 0, path_, {}, {}, {}}; };
    const auto failed = [&](int e) {
        noteFailure(fd, e, TCOFLUSH);
        return Error{gone_.load() ? ErrorCode::LineGone : ErrorCode::Other, e, path_, {}, {}, {}};
    };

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
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return failed(errno);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return timedOut();  // time-out: what the driver took stays with it
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return timedOut();
        if (ready < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return failed(ready < 0 ? errno : EIO);
    }
    return Done{};
}

std::size_t SerialPort::read(std::uint8_t* buffer, std::size_t capacity) {
    const int fd = fd_.load();
    if (fd < 0 || capacity == 0) return 0;
    // One non-blocking read, nothing asked first. Never waits behind an open or close: while one
    // runs there is nothing to read.
    std::shared_lock<std::shared_mutex> lock(lifecycle_, std::try_to_lock);
    if (!lock.owns_lock() || fd_.load() != fd) return 0;
    const ssize_t n = ::read(fd, buffer, capacity);
    if (n > 0) return static_cast<std::size_t>(n);
    if (n == 0) {
        // Raw mode reads 0 both on an idle line and on one that hung up; only then is it asked which.
        int queued = 0;
        if (ioctl(fd, FIONREAD, &queued) != 0) noteFailure(fd, errno, TCIFLUSH);
        return 0;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) noteFailure(fd, errno, TCIFLUSH);
    return 0;
}

Result<Done> SerialPort::setSpeed(long speed) {
    std::unique_lock<std::shared_mutex> lock(lifecycle_);
    const int fd = fd_.load();
    if (fd < 0) return Error{ErrorCode::LineGone, EBADF, path_, {}, {}, {}};
    requestedSpeed_ = speed;
    if (speed <= 0 || !setLineSpeed(fd, speed)) {
        Error bad{ErrorCode::BadSpeed, EINVAL, path_, {}, {}, {}};
        bad.detail = std::to_string(speed);
        return bad;
    }
    // What arrived at the old speed is garbage at the new one, and what waits to leave was meant
    // for the old one.
    tcflush(fd, TCIOFLUSH);
    return Done{};
}

std::string SerialPort::name() const {
    std::shared_lock<std::shared_mutex> lock(lifecycle_);
    return path_;
}

long SerialPort::speed() const {
    std::shared_lock<std::shared_mutex> lock(lifecycle_);
    const int fd = fd_.load();
    return fd < 0 ? 0 : lineSpeed(fd);
}

}  // namespace liftdesk
