/*
 * Describes a port from its name alone; a TCP name that does not parse as an address is shown
 * unchanged.
 */
#include "transport/line_description.h"

#include "transport/port_name.h"

namespace liftdesk {

LineDescription describePort(const std::string& name) {
    if (!isTcpPortName(name)) return LineDescription{LineKind::SerialPort, false, true, name};
    TcpAddress address;
    return LineDescription{LineKind::RawTcp, true, false, parseTcpPortName(name, address) ? tcpEndpointText(address) : name};
}

}  // namespace liftdesk
