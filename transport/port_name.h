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

// The device a port name stands for, for the window's port box and liftctl's --port alike. On Linux
// "com1".."com999" (any case), the names Windows users know, stand for the on-board ports
// /dev/ttyS0../dev/ttyS998; any other name, and every name on Windows (where COMn is the port
// itself), stands for itself.
std::string portDevicePath(const std::string& name);

// "HOST:PORT", with an IPv6 host in brackets: how the window and messages name the far end.
std::string tcpEndpointText(const TcpAddress& address);

}  // namespace liftdesk
