#pragma once
// The one way every program shows a name it did not choose (a file, a port, the program holding a
// port, a line quoted from a file) in a message, a log line or a notice: as it is where it is
// printable, escaped where it is not, so that a name can neither break a line nor reach a terminal
// as an escape sequence:
//   - control characters as \n, \r, \t or \xNN (ESC as \x1b, NUL as \x00, DEL as \x7f);
//   - each byte that is not part of well-formed UTF-8 as \xNN (so "\xff" names that byte);
//   - C1 controls and the characters that reorder or break a line of text (U+0085, U+2028,
//     U+202E ...) as \uNNNN.
// Everything else stays as it is, backslashes too: a Windows path reads as written, and showing a
// shown text again changes nothing.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace liftdesk {

// Length of the well-formed UTF-8 sequence at `at` (1 to 4), or 0 when the byte there starts none:
// a stray continuation byte, a truncated, overlong or surrogate sequence, or one beyond U+10FFFF.
inline std::size_t utf8SequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

namespace shown_name_detail {
inline unsigned codePointOf(std::string_view sequence) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(sequence[i])); };
    switch (sequence.size()) {
    case 1: return b(0);
    case 2: return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    case 3: return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    default: break;
    }
    return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
}

// C1 controls, and the characters that end a line or reorder what follows them on it.
inline bool hidesOrMoves(unsigned c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x200E || c == 0x200F || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}
}  // namespace shown_name_detail

inline std::string shownName(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char escaped[8];
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8SequenceAt(text, at);
        const auto byte = static_cast<unsigned char>(text[at]);
        if (length == 0 || (length == 1 && (byte < 0x20 || byte == 0x7F))) {
            switch (byte) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(byte));
                out += escaped;
            }
            ++at;
            continue;
        }
        const std::string_view sequence = text.substr(at, length);
        if (length > 1 && shown_name_detail::hidesOrMoves(shown_name_detail::codePointOf(sequence))) {
            std::snprintf(escaped, sizeof escaped, "\\u%04x", shown_name_detail::codePointOf(sequence));
            out += escaped;
        } else {
            out += sequence;
        }
        at += length;
    }
    return out;
}

}  // namespace liftdesk
