#include "transport/port_name.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace liftdesk {

namespace {
constexpr char kScheme[] = "tcp://";
constexpr std::size_t kSchemeLength = sizeof kScheme - 1;
constexpr std::size_t kHostLimit = 253;  // the longest name the DNS can carry

bool isHostNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

bool isBracketedChar(char c) {
    // IPv6 digits and separators, dots of an embedded IPv4 part, '%' and letters of a zone index.
    return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '.' || c == '%';
}

bool parsePort(const std::string& text, std::uint16_t& out, std::string& reason) {
    if (text.empty()) {
        reason = "the port number is missing after the colon";
        return false;
    }
    if (text.find_first_not_of("0123456789") != std::string::npos) {
        reason = "the port \"" + text + "\" is not a number (the name ends at the port)";
        return false;
    }
    const unsigned long value = text.size() > 5 ? 65536UL : std::stoul(text);
    if (value < 1 || value > 65535) {
        reason = "the port " + text + " is outside 1 to 65535";
        return false;
    }
    out = static_cast<std::uint16_t>(value);
    return true;
}
}  // namespace

bool isTcpPortName(const std::string& name) {
    return name.size() >= kSchemeLength && strncasecmp(name.c_str(), kScheme, kSchemeLength) == 0;
}

bool parseTcpPortName(const std::string& name, TcpAddress& out, std::string& reason) {
    const auto refuse = [&](const std::string& why) {
        reason = "\"" + name + "\" is not a network port name (tcp://HOST:PORT): " + why + ".";
        return false;
    };
    if (!isTcpPortName(name)) return refuse("it does not start with tcp://");
    const std::string rest = name.substr(kSchemeLength);
    TcpAddress address;
    std::string portText;
    if (!rest.empty() && rest[0] == '[') {
        const std::size_t close = rest.find(']');
        if (close == std::string::npos) return refuse("the IPv6 address has no closing bracket");
        address.host = rest.substr(1, close - 1);
        if (address.host.empty()) return refuse("the brackets hold no address");
        for (char c : address.host)
            if (!isBracketedChar(c)) return refuse("the brackets hold something other than an IPv6 address");
        if (close + 1 >= rest.size() || rest[close + 1] != ':') return refuse("the port is missing: add :PORT");
        portText = rest.substr(close + 2);
    } else {
        const std::size_t colon = rest.rfind(':');
        if (colon == std::string::npos) return refuse("the port is missing: add :PORT");
        address.host = rest.substr(0, colon);
        portText = rest.substr(colon + 1);
        if (address.host.find(':') != std::string::npos)
            return refuse("an IPv6 address goes in brackets, e.g. tcp://[::1]:4001");
        if (address.host.empty()) return refuse("the host is missing before the port");
        if (address.host.size() > kHostLimit) return refuse("the host name is longer than 253 characters");
        for (char c : address.host)
            if (!isHostNameChar(c)) return refuse("the host holds a character no host name has");
    }
    std::string portReason;
    if (!parsePort(portText, address.port, portReason)) return refuse(portReason);
    out = address;
    return true;
}

std::string portDevicePath(const std::string& name) {
#ifdef _WIN32
    return name;
#else
    constexpr std::size_t kPrefix = 3;     // "com"
    constexpr std::size_t kMostDigits = 3;
    const std::string digits = name.substr(std::min(name.size(), kPrefix));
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
