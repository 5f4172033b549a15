/*
 * Turns the text of a port name into something that can be opened: a host and port for the two
 * network schemes, a device path for the rest. The network reader strips the scheme, splits host
 * from port, checks the host's characters and leaves the port to a helper, stopping at the first
 * problem it meets. The checks are of form alone; no name is resolved and no device touched.
 */
#include "transport/port_name.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <strings.h>

namespace liftdesk {

namespace {
constexpr char kTcpScheme[] = "tcp://";
constexpr char kRfc2217Scheme[] = "rfc2217://";

bool hasScheme(const std::string& name, const char* scheme) {
    const std::size_t length = std::char_traits<char>::length(scheme);
    return name.size() >= length && strncasecmp(name.c_str(), scheme, length) == 0;
}
constexpr std::size_t kHostLimit = 253;  // the longest name the DNS can carry

bool isHostNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

bool isBracketedChar(char c) {
    // IPv6 digits and separators, dots of an embedded IPv4 part, '%' and letters of a zone index.
    return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '.' || c == '%';
}

// Writes `out` only when the whole text is a port from 1 to 65535.
TcpNameProblem parsePort(const std::string& text, std::uint16_t& out) {
    if (text.empty()) return TcpNameProblem::PortNumberMissing;
    if (text.find_first_not_of("0123456789") != std::string::npos) return TcpNameProblem::PortNotNumber;
    // Six or more digits become 65536, which the range check refuses, so std::stoul never sees a
    // number long enough to make it throw.
    const unsigned long value = text.size() > 5 ? 65536UL : std::stoul(text);
    if (value < 1 || value > 65535) return TcpNameProblem::PortOutOfRange;
    out = static_cast<std::uint16_t>(value);
    return TcpNameProblem::None;
}
}  // namespace

bool isTcpPortName(const std::string& name) { return hasScheme(name, kTcpScheme); }

bool isRfc2217PortName(const std::string& name) { return hasScheme(name, kRfc2217Scheme); }


TcpNameReading readTcpPortName(const std::string& name) {
    TcpNameReading reading;
    // A refusal empties the address, so no half-read host gets out, but keeps portText for the
    // message.
    const auto refuse = [&](TcpNameProblem problem) {
        reading.problem = problem;
        reading.address = {};
        return reading;
    };
    if (!isTcpPortName(name) && !isRfc2217PortName(name)) return refuse(TcpNameProblem::NotTcp);
    const std::string rest = name.substr(name.find("://") + 3);
    TcpAddress& address = reading.address;
    if (!rest.empty() && rest[0] == '[') {
        const std::size_t close = rest.find(']');
        if (close == std::string::npos) return refuse(TcpNameProblem::NoClosingBracket);
        address.host = rest.substr(1, close - 1);
        if (address.host.empty()) return refuse(TcpNameProblem::EmptyBrackets);
        for (char c : address.host)
            if (!isBracketedChar(c)) return refuse(TcpNameProblem::NotIpv6InBrackets);
        // For "[::1]:4001" the bracket closes at index 4, the colon must be at 5 and the port
        // starts at 6.
        if (close + 1 >= rest.size() || rest[close + 1] != ':') return refuse(TcpNameProblem::PortMissing);
        reading.portText = rest.substr(close + 2);
    } else {
        // The last colon splits the name, so "::1:4001" gives the host "::1", whose own colons
        // then show an IPv6 address lacking brackets.
        const std::size_t colon = rest.rfind(':');
        if (colon == std::string::npos) return refuse(TcpNameProblem::PortMissing);
        address.host = rest.substr(0, colon);
        reading.portText = rest.substr(colon + 1);
        if (address.host.find(':') != std::string::npos) return refuse(TcpNameProblem::Ipv6WithoutBrackets);
        if (address.host.empty()) return refuse(TcpNameProblem::HostMissing);
        if (address.host.size() > kHostLimit) return refuse(TcpNameProblem::HostTooLong);
        for (char c : address.host)
            if (!isHostNameChar(c)) return refuse(TcpNameProblem::HostCharacter);
    }
    const TcpNameProblem port = parsePort(reading.portText, address.port);
    if (port != TcpNameProblem::None) return refuse(port);
    return reading;
}

// `out` keeps its old value when the name is refused.
bool parseTcpPortName(const std::string& name, TcpAddress& out) {
    TcpNameReading reading = readTcpPortName(name);
    if (reading.problem != TcpNameProblem::None) return false;
    out = std::move(reading.address);
    return true;
}

std::string portDevicePath(const std::string& name) {
#ifdef _WIN32
    return name;
#else
    constexpr std::size_t kPrefix = 3;     // "com"
    constexpr std::size_t kMostDigits = 3;
    // The min keeps substr from throwing on a name shorter than three characters.
    const std::string digits = name.substr(std::min(name.size(), kPrefix));
    // The length test comes first so that digits[0] exists. "COM3" gives /dev/ttyS2, while "com0",
    // "com03" and "com1000" stay as they are.
    const bool alias = name.size() > kPrefix && strncasecmp(name.c_str(), "com", kPrefix) == 0 &&
                       digits.size() <= kMostDigits && digits[0] != '0' &&
                       digits.find_first_not_of("0123456789") == std::string::npos;
    return alias ? "/dev/ttyS" + std::to_string(std::stoi(digits) - 1) : name;
#endif
}

std::string tcpEndpointText(const TcpAddress& address) {
    const bool v6 = address.host.find(':') != std::string::npos;
    return (v6 ? "[" + address.host + "]" : address.host) + ":" + std::to_string(address.port);
}

}  // namespace liftdesk
