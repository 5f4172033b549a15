#pragma once
// Frames and byte strings written as hex in tests: "63 02 12 BF FF F1 23 2A".

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/frames.h"

namespace liftdesk::test {

inline std::vector<std::uint8_t> hexBytes(const std::string& hex) {
    std::vector<std::uint8_t> out;
    std::istringstream in(hex);
    std::string byte;
    while (in >> byte) out.push_back(static_cast<std::uint8_t>(std::strtoul(byte.c_str(), nullptr, 16)));
    return out;
}

inline FrameBytes hexFrame(const std::string& hex) {
    const std::vector<std::uint8_t> bytes = hexBytes(hex);
    FrameBytes out{};
    for (std::size_t i = 0; i < out.size() && i < bytes.size(); ++i) out[i] = bytes[i];
    return out;
}

}  // namespace liftdesk::test
