#include "link/line.h"

#include <poll.h>

#include <cerrno>

#include "link/port_name.h"
#include "link/serial_port.h"
#include "link/tcp_connection.h"

namespace liftdesk {

Line::Wait Line::waitReadable(int waitMs) const {
    const int fd = waitHandle();
    if (fd < 0 || gone()) return Wait::Closed;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, waitMs);
    if (ready < 0) return errno == EINTR ? Wait::Interrupted : Wait::Closed;
    if (ready == 0) return Wait::TimedOut;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) ? Wait::HungUp : Wait::Readable;
}

std::unique_ptr<Line> makeLine(const std::string& name) {
    if (isTcpPortName(name)) return std::make_unique<TcpConnection>();
    // The platform's serial port. Windows plugs in here: its port (link/windows_serial_port.*)
    // implements Line and is picked under _WIN32 in place of the termios one.
    return std::make_unique<SerialPort>();
}

Result<std::unique_ptr<Line>> openLine(const std::string& name, long speed) {
    std::unique_ptr<Line> line = makeLine(name);
    Result<Done> opened = line->open(name, speed);
    if (!opened) return opened.error();
    return line;
}

}  // namespace liftdesk
