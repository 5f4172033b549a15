#pragma once
// Floor numbers travel as up to five decimal digits, right-aligned over the six nibbles of
// bytes 4 to 6 with unused nibbles at 0xF, and the digit count in bits 4 to 6 of byte 3.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/frames.h"

namespace liftdesk {

constexpr std::size_t kMaxFloorDigits = 5;

struct PackedFloor {
    std::uint8_t flags;                   // 0x80 | (n << 4) | 0x0F
    std::array<std::uint8_t, 3> digits;  // bytes 4, 5, 6
};

// The one rule of a floor: 1 to 5 decimal digits (0 to 9 only), kept as typed (leading zeros are
// digits too).
bool isFloorText(std::string_view text);

// Packs 1 to 5 decimal digits. Returns false, packing nothing, for an empty text, one longer than
// five characters, or one holding anything but the digits 0 to 9.
bool packFloor(std::string_view text, PackedFloor& out);

// The floor text of an answer: bytes 4..6 as six upper-case hex characters, of which the last
// n are kept, n = (byte 3 & 0x70) >> 4. A count of 7 keeps all six (nothing beyond them is read).
std::string floorTextOf(const FrameBytes& frame);

}  // namespace liftdesk
