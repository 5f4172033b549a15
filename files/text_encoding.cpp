#include "files/text_encoding.h"

#include <cstdint>
#include <cstring>

// The legacy code page lives in text_encoding_iconv.cpp (Linux) and text_encoding_windows.cpp.

namespace liftdesk {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence at the start of s, 0 when there is none.
std::size_t utf8SequenceLength(std::string_view s) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = at(0);
    if (c < 0x80) return 1;
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;        // overlong
        if (c == 0xED) hi = 0x9F;        // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;        // overlong
        if (c == 0xF4) hi = 0x8F;        // past U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < len || at(1) < lo || at(1) > hi) return 0;
    for (std::size_t i = 2; i < len; ++i)
        if (!isContinuation(at(i))) return 0;
    return len;
}

}  // namespace

std::size_t asciiPrefix(std::string_view bytes) {
    // Eight bytes at a time: most of a settings or language file is ASCII.
    std::size_t at = 0;
    for (std::uint64_t word = 0; bytes.size() - at >= sizeof word; at += sizeof word) {
        std::memcpy(&word, bytes.data() + at, sizeof word);
        if ((word & 0x8080808080808080ull) != 0) break;
    }
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) ++at;
    return at;
}

bool isAscii(std::string_view bytes) { return asciiPrefix(bytes) == bytes.size(); }

bool isValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        bytes.remove_prefix(asciiPrefix(bytes));
        if (bytes.empty()) break;
        const std::size_t len = utf8SequenceLength(bytes);
        if (len == 0) return false;
        bytes.remove_prefix(len);
    }
    return true;
}

std::string repairUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t len = utf8SequenceLength(bytes);
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            bytes.remove_prefix(1);
        } else {
            out.append(bytes.data(), len);
            bytes.remove_prefix(len);
        }
    }
    return out;
}

std::string truncateUtf8(std::string_view text, std::size_t maxChars) {
    std::size_t pos = 0;
    for (std::size_t chars = 0; chars < maxChars && pos < text.size(); ++chars) {
        ++pos;
        while (pos < text.size() && isContinuation(static_cast<unsigned char>(text[pos]))) ++pos;
    }
    return std::string(text.substr(0, pos));
}

std::string undecodableForm(std::string_view bytes) {
    if (bytes.substr(0, 2) == "\xFF\xFE") return kUtf16Le;
    if (bytes.substr(0, 2) == "\xFE\xFF") return kUtf16Be;
    // ASCII text in UTF-16 has a NUL in every other byte: after each character (LE) or before it.
    const std::string_view head = bytes.substr(0, 4096);
    std::size_t even = 0, odd = 0;
    for (std::size_t i = 0; i < head.size(); ++i)
        if (head[i] == '\0') ++(i % 2 ? odd : even);
    const std::size_t pairs = head.size() / 2;
    if (pairs > 0 && odd * 5 >= pairs * 2 && even * 10 <= pairs) return kUtf16Le;
    if (pairs > 0 && even * 5 >= pairs * 2 && odd * 10 <= pairs) return kUtf16Be;
    if (bytes.find('\0') != std::string_view::npos) return kNulBytes;
    return {};
}

}  // namespace liftdesk
