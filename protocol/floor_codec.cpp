#include "protocol/floor_codec.h"

#include "base/hex_text.h"

namespace liftdesk {

bool isFloorText(std::string_view text) {
    if (text.empty() || text.size() > kMaxFloorDigits) return false;
    // A box showing an answer's hex nibbles ("FF") would otherwise go out as another floor.
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool packFloor(std::string_view text, PackedFloor& out) {
    if (!isFloorText(text)) return false;
    const std::size_t n = text.size();

    // Six nibbles, most significant first, all 0xF until a digit covers them.
    std::uint8_t nibbles[6] = {0xF, 0xF, 0xF, 0xF, 0xF, 0xF};
    for (std::size_t i = 0; i < n; ++i) nibbles[6 - n + i] = static_cast<std::uint8_t>(text[i] & 0x0F);

    out.flags = static_cast<std::uint8_t>(0x80 | (n << 4) | 0x0F);
    for (std::size_t b = 0; b < 3; ++b)
        out.digits[b] = static_cast<std::uint8_t>((nibbles[2 * b] << 4) | nibbles[2 * b + 1]);
    return true;
}

std::string floorTextOf(const FrameBytes& frame) {
    // No formatted printing: every received floor answer passes here, and it would be most of the
    // cost of decoding it.
    std::string hex;
    hex.reserve(6);
    for (std::size_t b = 0; b < 3; ++b) appendHex(hex, frame[4 + b]);
    std::size_t n = (frame[3] & 0x70) >> 4;
    if (n > 6) n = 6;
    return hex.substr(6 - n);
}

}  // namespace liftdesk
