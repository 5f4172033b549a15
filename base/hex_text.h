#pragma once
// The one hex rendering of bytes: two upper-case digits per byte ("8F"). Frames in logs, monitors
// and messages and a floor's nibbles are all written with it (a byte inside a shown name is
// escaped by base/shown_name.h instead).

#include <cstdint>
#include <string>

namespace liftdesk {

inline void appendHex(std::string& out, std::uint8_t byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

}  // namespace liftdesk
