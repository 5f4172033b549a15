/*
 * Drives a serial port with overlapped I/O, keeping a one-byte read outstanding whose event tells
 * a waiter that input has come. open sets up the port and starts that read; waitReadable waits for
 * its event; read collects the byte, drains what else is queued and starts the next one. open and
 * close hold lifecycle_ exclusively and the transfers hold it shared, so the handle cannot be
 * closed under a transfer. A lost device is noted in gone_, which makes waitReadable answer Closed
 * until a later open succeeds.
 */
#include "transport/windows_serial_port.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

#include "base/windows_text.h"
#include "transport/stop_event.h"

namespace liftdesk {

namespace {
// The ABORT flags end requests under way and the CLEAR flags empty the driver's buffers; the
// one-way sets below leave the other direction's traffic alone.
constexpr DWORD kPurgeAll = PURGE_RXABORT | PURGE_TXABORT | PURGE_RXCLEAR | PURGE_TXCLEAR;
constexpr DWORD kPurgeInput = PURGE_RXABORT | PURGE_RXCLEAR;
constexpr DWORD kPurgeOutput = PURGE_TXABORT | PURGE_TXCLEAR;
// A UART copes with rates within this share of each other.
constexpr double kSpeedTolerance = 0.03;

// Manual reset, so a satisfied wait leaves the event set: a second wait before read() returns at
// once too.
HANDLE manualResetEvent() { return ::CreateEventW(nullptr, TRUE, FALSE, nullptr); }
}  // namespace

// The system writes to pendingRead and pendingByte while the read is outstanding, so this object
// must stay in place until that read has ended; the port's destructor therefore calls close()
// before deleting it.
struct WindowsSerialPort::Io {
    HANDLE port = INVALID_HANDLE_VALUE;
    HANDLE readEvent = manualResetEvent();   // the pending one-byte read
    HANDLE drainEvent = manualResetEvent();  // reads of what is queued
    HANDLE writeEvent = manualResetEvent();
    OVERLAPPED pendingRead{};
    bool readPending = false;
    std::uint8_t pendingByte = 0;

    ~Io() {
        for (HANDLE event : {readEvent, drainEvent, writeEvent})
            if (event) ::CloseHandle(event);
    }
};

WindowsSerialPort::WindowsSerialPort() : io_(new Io) {}

WindowsSerialPort::~WindowsSerialPort() {
    close();
    delete io_;
}

bool WindowsSerialPort::isOpen() const {
    std::shared_lock<std::shared_mutex> lock(lifecycle_);
    return io_->port != INVALID_HANDLE_VALUE;
}

// For open(), which holds lifecycle_ exclusively: a failed open leaves no handle behind. The error
// is passed in because CloseHandle may replace what GetLastError returns.
Error WindowsSerialPort::fail(ErrorCode code, unsigned long win32Error, std::string detail) {
    if (io_->port != INVALID_HANDLE_VALUE) {
        ::CloseHandle(io_->port);
        io_->port = INVALID_HANDLE_VALUE;
    }
    return Error::line(code, name_).withSystemError(static_cast<int>(win32Error)).withDetail(std::move(detail));
}

std::string WindowsSerialPort::name() const {
    std::shared_lock<std::shared_mutex> lock(lifecycle_);
    return name_;
}

Result<Done> WindowsSerialPort::open(const std::string& name, long speed) {
    // close() takes lifecycle_ itself and the mutex is not recursive, so it has to finish before
    // the lock below is taken.
    close();
    std::unique_lock<std::shared_mutex> lock(lifecycle_);
    // Stored before any check, because fail() puts it in the error.
    name_ = name;
    path_ = windows_serial::devicePathForName(name);
    if (path_.empty()) return fail(ErrorCode::NoSuchDevice, 0);

    // No sharing: Windows then refuses every other open of the port, which makes it exclusive.
    io_->port = ::CreateFileW(widen(path_).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, nullptr);
    if (io_->port == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return fail(windows_serial::openErrorFor(error), error);
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // A device that opens but has no communication settings is no serial port.
    if (!::GetCommState(io_->port, &dcb)) return fail(ErrorCode::NotSerial, 0);
    if (speed <= 0) return fail(ErrorCode::BadSpeed, 0, std::to_string(speed));
    dcb.BaudRate = static_cast<DWORD>(speed);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    // With no handshake of either kind, the peer's signal lines cannot hold back output, and the
    // XON and XOFF bytes pass as plain data.
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    // If this were TRUE, a framing or overrun error would stop all transfers until ClearCommError
    // was called.
    dcb.fAbortOnError = FALSE;
    // A driver may accept a rate and set a nearby one, so the settings are read back. At 115200
    // the tolerance is 3456: a port running at 117647 is off by 2447 and passes, one at 120000 is
    // refused.
    DCB readBack{};
    readBack.DCBlength = sizeof readBack;
    const bool set = ::SetCommState(io_->port, &dcb) && ::GetCommState(io_->port, &readBack);
    const double off = set ? std::abs(static_cast<double>(readBack.BaudRate) - static_cast<double>(speed)) : 0;
    if (!set || off > kSpeedTolerance * static_cast<double>(speed) || readBack.ByteSize != 8 ||
        readBack.Parity != NOPARITY || readBack.StopBits != ONESTOPBIT)
        return fail(ErrorCode::BadSpeed, 0, std::to_string(speed));
    // Reads wait for the bytes asked for (one at a time, see the header); writes end after 3 s.
    COMMTIMEOUTS timeouts{};
    timeouts.WriteTotalTimeoutConstant = kWriteTimeoutMs;
    if (!::SetCommTimeouts(io_->port, &timeouts)) {
        const DWORD error = ::GetLastError();
        return fail(ErrorCode::Other, error);
    }
    ::PurgeComm(io_->port, kPurgeAll);
    // Cleared before the first read starts, since that read may itself find the device gone and
    // set the flag again.
    gone_.store(false);
    startOneByteRead();
    return Done{};
}

// Needs an open port and no read outstanding, as it reuses the one OVERLAPPED, event and byte.
void WindowsSerialPort::startOneByteRead() {
    io_->pendingRead = OVERLAPPED{};
    io_->pendingRead.hEvent = io_->readEvent;
    ::ResetEvent(io_->readEvent);
    io_->readPending = true;
    // Done at once or pending, the event is set when the byte is there; read() collects it.
    if (::ReadFile(io_->port, &io_->pendingByte, 1, nullptr, &io_->pendingRead)) return;
    const DWORD error = ::GetLastError();
    if (error == ERROR_IO_PENDING) return;
    // The request was never queued, so there is nothing for read() to collect or for close() to
    // cancel.
    io_->readPending = false;
    noteFailure(error, kPurgeInput);
}

// The handle stays open even when the device is gone: read() and write() come here with lifecycle_
// only shared, and closing needs it exclusively.
void WindowsSerialPort::noteFailure(unsigned long win32Error, unsigned long purgeFlags) {
    if (windows_serial::meansDeviceGone(win32Error)) gone_.store(true);
    ::PurgeComm(io_->port, purgeFlags);
}

void WindowsSerialPort::close() {
    std::unique_lock<std::shared_mutex> lock(lifecycle_);
    if (io_->port == INVALID_HANDLE_VALUE) return;
    if (io_->readPending) {
        // Our own cancellation: its ERROR_OPERATION_ABORTED is collected here, not taken for a lost device.
        ::CancelIoEx(io_->port, &io_->pendingRead);
        // Cancelling only asks. The wait (TRUE) returns once the system has let go of pendingRead
        // and pendingByte, whether the read was cancelled or had just finished.
        DWORD ignored = 0;
        ::GetOverlappedResult(io_->port, &io_->pendingRead, &ignored, TRUE);
        io_->readPending = false;
    }
    ::PurgeComm(io_->port, kPurgeAll);
    ::CloseHandle(io_->port);
    io_->port = INVALID_HANDLE_VALUE;
    ::ResetEvent(io_->readEvent);
}

Result<Done> WindowsSerialPort::write(const std::uint8_t* data, std::size_t count) {
    std::shared_lock<std::shared_mutex> lock(lifecycle_);
    // Writers take turns because they share writeEvent: a second one would reset the signal the
    // first is waiting for. Reading has its own mutex, so both directions can run at once.
    std::lock_guard<std::mutex> oneWriter(writeMutex_);
    const auto failed = [this](ErrorCode code, unsigned long win32Error) {
        return Error::line(code, name_).withSystemError(static_cast<int>(win32Error));
    };
    if (io_->port == INVALID_HANDLE_VALUE) return failed(ErrorCode::LineGone, 0);
    if (count == 0) return Done{};
    OVERLAPPED request{};
    request.hEvent = io_->writeEvent;
    ::ResetEvent(io_->writeEvent);
    DWORD written = 0;
    if (!::WriteFile(io_->port, data, static_cast<DWORD>(count), nullptr, &request)) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_IO_PENDING) {
            noteFailure(error, kPurgeOutput);
            return failed(windows_serial::writeErrorFor(error), error);
        }
        // The limit is kept here too, as not every driver honours the write time-out.
        if (::WaitForSingleObject(io_->writeEvent, kWriteTimeoutMs) != WAIT_OBJECT_0) {
            ::CancelIoEx(io_->port, &request);
            ::GetOverlappedResult(io_->port, &request, &written, TRUE);
            ::PurgeComm(io_->port, kPurgeOutput);
            // `request` lives on this stack, so the cancelled write was waited out above before
            // returning.
            return failed(ErrorCode::WriteTimedOut, 0);
        }
    }
    if (!::GetOverlappedResult(io_->port, &request, &written, TRUE)) {
        const DWORD error = ::GetLastError();
        noteFailure(error, kPurgeOutput);
        return failed(windows_serial::writeErrorFor(error), error);
    }
    // A write that runs into the driver's time-out can end as a success with fewer bytes, say 4 of
    // 10. That counts as a time-out, and the purge discards any output still queued.
    if (written < count) {
        ::PurgeComm(io_->port, kPurgeOutput);
        return failed(ErrorCode::WriteTimedOut, 0);
    }
    return Done{};
}

std::size_t WindowsSerialPort::read(std::uint8_t* buffer, std::size_t capacity) {
    std::shared_lock<std::shared_mutex> lock(lifecycle_);
    std::lock_guard<std::mutex> oneReader(readMutex_);
    if (io_->port == INVALID_HANDLE_VALUE || capacity == 0) return 0;
    std::size_t count = 0;
    if (io_->readPending) {
        DWORD got = 0;
        // FALSE asks without waiting, so read() returns at once when no byte has come.
        if (!::GetOverlappedResult(io_->port, &io_->pendingRead, &got, FALSE)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_IO_INCOMPLETE) return 0;  // nothing yet; the read stays pending
            io_->readPending = false;
            noteFailure(error, kPurgeInput);
            // After an error that does not mean a lost device, the read goes on: it takes what is
            // queued and starts a new one-byte read below.
            if (gone_.load()) return 0;
        } else {
            io_->readPending = false;
            if (got == 1) buffer[count++] = io_->pendingByte;
        }
    }
    // The rest of what has arrived: asking for no more than is queued, the read ends at once.
    COMSTAT status{};
    DWORD errors = 0;
    if (count < capacity && ::ClearCommError(io_->port, &errors, &status) && status.cbInQue > 0) {
        // With room for 64, one byte collected and 100 queued, 63 are asked for; the other 37 stay
        // in the driver for the next call.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(status.cbInQue, capacity - count));
        OVERLAPPED drain{};
        drain.hEvent = io_->drainEvent;
        ::ResetEvent(io_->drainEvent);
        DWORD got = 0;
        const bool done = ::ReadFile(io_->port, buffer + count, want, nullptr, &drain) ||
                          ::GetLastError() == ERROR_IO_PENDING;
        // Waiting (TRUE) is required even for a short read, because `drain` and the caller's
        // buffer must outlive the request.
        if (done && ::GetOverlappedResult(io_->port, &drain, &got, TRUE)) count += got;
        else noteFailure(::GetLastError(), kPurgeInput);
    }
    // Starting the read resets readEvent; if bytes are still queued it completes at once and sets
    // the event again, so a later wait does not miss them.
    if (!gone_.load()) startOneByteRead();
    return count;
}

Line::Wait WindowsSerialPort::waitReadable(int waitMs, const StopEvent* stop) const {
    WaitPlace place;
    {
        // Held just long enough to copy the event. Keeping it during the wait would block close()
        // for as long as the wait lasts; the event itself lives until the port object is
        // destroyed.
        std::shared_lock<std::shared_mutex> lock(lifecycle_);
        place.event = io_->port != INVALID_HANDLE_VALUE ? io_->readEvent : nullptr;
    }
    if (!place.event || gone_.load()) return Wait::Closed;
    return waitEndOf(waitForInput(&place, 1, stop, waitLimit(waitMs)), place);
}

void* WindowsSerialPort::readableEvent() const {
    std::shared_lock<std::shared_mutex> lock(lifecycle_);
    return io_->port != INVALID_HANDLE_VALUE ? io_->readEvent : nullptr;
}

// Asks the driver, so the answer is the rate really set, which may differ slightly from the one
// given to open(); 0 means closed or unreadable.
long WindowsSerialPort::speed() const {
    std::shared_lock<std::shared_mutex> lock(lifecycle_);
    if (io_->port == INVALID_HANDLE_VALUE) return 0;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    return ::GetCommState(io_->port, &dcb) ? static_cast<long>(dcb.BaudRate) : 0;
}

}  // namespace liftdesk
