#pragma once
// Port names: a serial device (/dev/ttyUSB0, ttyUSB0) or a unit behind a network converter, in raw
// TCP mode `tcp://HOST:PORT`, in Telnet mode with Com Port Control (RFC 2217) `rfc2217://HOST:PORT`;
// HOST an IPv4 address, an IPv6 address in brackets or a host name.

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
// The same for "rfc2217://". (What kind of line a name opens is describePort's to say.)
bool isRfc2217PortName(const std::string& name);

// Why a name is not of the form `tcp://HOST:PORT` (or `rfc2217://HOST:PORT`, read alike); the
// words for it are the edge's.
enum class TcpNameProblem {
    None,
    NotTcp,               // it starts with neither tcp:// nor rfc2217://
    NoClosingBracket,     // "[::1:4001"
    EmptyBrackets,        // "[]:4001"
    NotIpv6InBrackets,    // the brackets hold something other than an IPv6 address
    PortMissing,          // no ":PORT" at all
    PortNumberMissing,    // nothing after the colon
    PortNotNumber,        // "4001/", "-1": the name ends at the port
    PortOutOfRange,       // outside 1 to 65535
    Ipv6WithoutBrackets,  // "tcp://::1:4001"
    HostMissing,          // nothing before the port
    HostTooLong,          // longer than 253 characters
    HostCharacter,        // a character no host name has
};

struct TcpNameReading {
    TcpNameProblem problem = TcpNameProblem::None;
    TcpAddress address;    // when there is no problem
    std::string portText;  // the port as written (for PortNotNumber and PortOutOfRange)
};

// Reads `tcp://HOST:PORT` or `rfc2217://HOST:PORT`: the address, or what is wrong with the name.
TcpNameReading readTcpPortName(const std::string& name);
// The same, for callers that need only the address: false when the name is not of that form.
bool parseTcpPortName(const std::string& name, TcpAddress& out);

// The device a port name stands for, for the window's port box and liftctl's --port alike. On Linux
// "com1".."com999" (any case), the names Windows users know, stand for the on-board ports
// /dev/ttyS0../dev/ttyS998; any other name, and every name on Windows (where COMn is the port
// itself), stands for itself.
std::string portDevicePath(const std::string& name);

// "HOST:PORT", with an IPv6 host in brackets: how the window and messages name the far end.
std::string tcpEndpointText(const TcpAddress& address);

}  // namespace liftdesk
