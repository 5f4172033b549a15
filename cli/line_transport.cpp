#include "cli/line_transport.h"

#include "cli/serial_transport.h"
#include "cli/tcp_transport.h"
#include "link/port_name.h"

namespace liftdesk {

std::unique_ptr<Transport> openLineTransport(const std::string& port, long baud, std::string& error) {
    if (isTcpPortName(port)) return TcpTransport::open(port, error);
    return SerialTransport::open(port, baud, error);
}

}  // namespace liftdesk
