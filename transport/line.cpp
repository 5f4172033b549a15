#include "transport/line.h"

#include "transport/rfc2217_line.h"
#include "transport/stop_event.h"
#include "transport/tcp_connection.h"

#ifdef _WIN32
#include "transport/windows_serial_port.h"
#else
#include "transport/serial_port.h"
#endif

namespace liftdesk {

#ifdef _WIN32
// Windows lines wait on events of their own (WindowsSerialPort and TcpConnection override this).
Line::Wait Line::waitReadable(int, const StopEvent*) const { return Wait::Closed; }

using PlatformSerialPort = WindowsSerialPort;
#else
Line::Wait Line::waitReadable(int waitMs, const StopEvent* stop) const {
    const int fd = waitHandle();
    if (fd < 0 || gone()) return Wait::Closed;
    WaitPlace place;
    place.descriptor = fd;
    return waitEndOf(waitForInput(&place, 1, stop, waitLimit(waitMs)), place);
}

using PlatformSerialPort = SerialPort;
#endif

Line::Wait waitEndOf(WaitEnd end, const WaitPlace& place) {
    switch (end) {
    case WaitEnd::Ready: return place.hungUp ? Line::Wait::HungUp : Line::Wait::Readable;
    case WaitEnd::Stopped: return Line::Wait::Stopped;
    case WaitEnd::TimedOut: return Line::Wait::TimedOut;
    case WaitEnd::Interrupted: return Line::Wait::Interrupted;
    case WaitEnd::Failed: break;
    }
    return Line::Wait::Closed;
}

std::unique_ptr<Line> makeLine(const std::string& name) {
    switch (describePort(name).kind) {
    case LineKind::Rfc2217: return std::make_unique<Rfc2217Line>();
    case LineKind::RawTcp: return std::make_unique<TcpConnection>();
    case LineKind::SerialPort: break;
    }
    return std::make_unique<PlatformSerialPort>();
}

Result<Done> Line::setSpeed(long) { return Error::line(ErrorCode::Other, name()).withDetail("cannot change speed while open"); }

Result<std::unique_ptr<Line>> openLine(const std::string& name, long speed, OpenersLook look) {
    std::unique_ptr<Line> line = makeLine(name);
    line->setOpenersLook(look);
    Result<Done> opened = line->open(name, speed);
    if (!opened) return opened.error();
    return line;
}

}  // namespace liftdesk
