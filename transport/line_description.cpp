#include "transport/line_description.h"

#include "transport/port_name.h"

namespace liftdesk {

LineDescription describePort(const std::string& name) {
    const bool rfc2217 = isRfc2217PortName(name);
    if (!rfc2217 && !isTcpPortName(name)) return LineDescription{LineKind::SerialPort, false, true, name};
    TcpAddress address;
    const std::string shown = parseTcpPortName(name, address) ? tcpEndpointText(address) : name;
    // An RFC 2217 converter's line is set by the tools; a raw TCP converter's by its own settings.
    return rfc2217 ? LineDescription{LineKind::Rfc2217, true, true, shown} : LineDescription{LineKind::RawTcp, true, false, shown};
}

}  // namespace liftdesk
