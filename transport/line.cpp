/*
 * Chooses the backend for a port name and opens it, and supplies the defaults a backend may keep:
 * a wait built on poll and a refusal to change speed while open. When open fails, openLine returns
 * only the error and the unopened line is destroyed with its pointer.
 */
#include "transport/line.h"

#include "transport/port_name.h"
#include "transport/tcp_connection.h"

#ifdef _WIN32
#include "transport/windows_serial_port.h"
#else
#include <poll.h>

#include <cerrno>

#include "transport/serial_port.h"
#endif

namespace liftdesk {

#ifdef _WIN32
// Windows lines wait on events of their own (WindowsSerialPort and TcpConnection override this).
Line::Wait Line::waitReadable(int, void*) const { return Wait::Closed; }

std::unique_ptr<Line> makeLine(const std::string& name) {
    if (isTcpPortName(name)) return std::make_unique<TcpConnection>();
    return std::make_unique<WindowsSerialPort>();
}
#else
Line::Wait Line::waitReadable(int waitMs, void*) const {
    const int fd = waitHandle();
    if (fd < 0 || gone()) return Wait::Closed;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, waitMs);
    if (ready < 0) return errno == EINTR ? Wait::Interrupted : Wait::Closed;
    if (ready == 0) return Wait::TimedOut;
    // poll reports POLLHUP and POLLERR unasked, and may set them along with POLLIN while bytes are
    // still queued. They are tested first, so POLLIN with POLLHUP gives HungUp, not Readable.
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) ? Wait::HungUp : Wait::Readable;
}

std::unique_ptr<Line> makeLine(const std::string& name) {
    if (isTcpPortName(name)) return std::make_unique<TcpConnection>();
    return std::make_unique<SerialPort>();
}
#endif

Result<Done> Line::setSpeed(long) { return Error{ErrorCode::Other, 0, name(), {}, {}, "cannot change speed while open"}; }

Result<std::unique_ptr<Line>> openLine(const std::string& name, long speed, OpenersLook look) {
    std::unique_ptr<Line> line = makeLine(name);
    line->setOpenersLook(look);
    Result<Done> opened = line->open(name, speed);
    if (!opened) return opened.error();
    return line;
}

}  // namespace liftdesk
