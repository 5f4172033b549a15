#pragma once
// Port names: a serial device (/dev/ttyUSB0, ttyUSB0) or a unit behind a network converter in raw
// TCP mode, `tcp://HOST:PORT` with HOST an IPv4 address, an IPv6 address in brackets or a host name.

#include <cstdint>
#include <string>

namespace liftdesk {

struct TcpAddress {
    std::string host;  // without brackets
    std::uint16_t port = 0;
};

// True for every name that starts with "tcp://" (any letter case), well formed or not: such a name
// never falls back to a device path.
bool isTcpPortName(const std::string& name);

// Reads `tcp://HOST:PORT`. False, with `reason` a sentence for the user, when the name is not of
// that form (no port, a port outside 1..65535, an IPv6 address without brackets, anything after
// the port, characters no host name holds).
bool parseTcpPortName(const std::string& name, TcpAddress& out, std::string& reason);

// "HOST:PORT", with an IPv6 host in brackets: how the window and messages name the far end.
std::string tcpEndpointText(const TcpAddress& address);

}  // namespace liftdesk
