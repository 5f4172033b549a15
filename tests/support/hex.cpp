/*
 * Turns hex text into bytes and frames for the tests.
 */
#include "tests/support/hex.h"

#include <cstdlib>
#include <sstream>

namespace liftdesk::test {

// Any run of blanks separates numbers, and a cast keeps each one's low eight bits.
Bytes hexBytes(const std::string& hex) {
    Bytes out;
    std::istringstream in(hex);
    std::string byte;
    while (in >> byte) out.push_back(static_cast<std::uint8_t>(std::strtoul(byte.c_str(), nullptr, 16)));
    return out;
}

FrameBytes hexFrame(const std::string& hex) {
    const Bytes bytes = hexBytes(hex);
    FrameBytes out{};
    // Bytes past the frame's size are dropped.
    for (std::size_t i = 0; i < out.size() && i < bytes.size(); ++i) out[i] = bytes[i];
    return out;
}

}  // namespace liftdesk::test
