#pragma once
// Frames written as the hex the unit's manual would print them in.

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

inline FrameBytes hexFrame(const std::string& text) {
    FrameBytes bytes{};
    std::istringstream in(text);
    unsigned value = 0;
    for (auto& b : bytes) {
        in >> std::hex >> value;
        b = static_cast<std::uint8_t>(value);
    }
    return bytes;
}

}  // namespace liftdesk::test
