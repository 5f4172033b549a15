/*
 * Drops port entries that are not to be shown and sorts the rest: USB before the others, then by
 * name, with a trailing number compared as a number. naturalNameLess rests on the two helpers, and
 * orderedSerialPorts applies it inside each group.
 */
#include "transport/serial_port_list.h"

#include <algorithm>
#include <cctype>

namespace liftdesk {

namespace {
// The text before the trailing number, and the number (-1 when there is none).
std::pair<std::string, long long> splitTrailingNumber(const std::string& s) {
    std::size_t i = s.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
    long long number = -1;
    // Eighteen digits always fit a long long, so std::stoll cannot overflow; a longer run is
    // compared by its first 18.
    if (i < s.size()) number = std::stoll(s.substr(i, 18));
    return {s.substr(0, i), number};
}

int compareIgnoringCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i])), cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
}  // namespace

bool naturalNameLess(const std::string& a, const std::string& b) {
    const auto sa = splitTrailingNumber(a), sb = splitTrailingNumber(b);
    const int byText = compareIgnoringCase(sa.first, sb.first);
    if (byText != 0) return byText < 0;
    // A name without a number carries -1, so "ttyS" comes before "ttyS0".
    if (sa.second != sb.second) return sa.second < sb.second;
    // Reached by "COM3" and "com3", or "ttyS1" and "ttyS01"; the plain comparison leaves only
    // identical names equal.
    return a < b;
}

std::vector<SerialPortEntry> orderedSerialPorts(std::vector<SerialPortEntry> ports) {
    ports.erase(std::remove_if(ports.begin(), ports.end(),
                               [](const SerialPortEntry& p) { return p.legacyWithoutHardware || p.name.empty(); }),
                ports.end());
    std::stable_sort(ports.begin(), ports.end(), [](const SerialPortEntry& a, const SerialPortEntry& b) {
        if (a.usb != b.usb) return a.usb;
        return naturalNameLess(a.name, b.name);
    });
    return ports;
}

}  // namespace liftdesk
