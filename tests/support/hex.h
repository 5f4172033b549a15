#pragma once
// Frames and byte strings written in tests as the unit's manual prints them: "63 02 12 BF FF F1 23 2A".

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/frames.h"

namespace liftdesk::test {

using Bytes = std::vector<std::uint8_t>;

// Each blank-separated hex number as one byte.
Bytes hexBytes(const std::string& hex);
// The first eight bytes of `hex` as a frame, zeros where it is shorter.
FrameBytes hexFrame(const std::string& hex);
inline Bytes bytesOf(const FrameBytes& frame) { return {frame.begin(), frame.end()}; }

}  // namespace liftdesk::test
