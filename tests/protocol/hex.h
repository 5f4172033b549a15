#pragma once
// Frames written as the hex the unit's manual would print them in.

#include <sstream>
#include <string>

#include "protocol/frames.h"

namespace liftdesk::test {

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
