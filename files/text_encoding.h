#pragma once
// Texts are UTF-8; language files saved by older tools in the Chinese-locale code page are not,
// and are read as GB18030 instead (on Windows: code page 936, which Chinese Windows writes them in;
// the ...Gb18030 names stand for that code page there). Nothing here throws.

#include <cstddef>
#include <string>
#include <string_view>

namespace liftdesk {

// The number of leading bytes below 0x80; isAscii: all of them are. ASCII text reads alike as
// UTF-8 and as GB18030.
std::size_t asciiPrefix(std::string_view bytes);
bool isAscii(std::string_view bytes);

// Strict check: no overlong forms, no surrogates, nothing past U+10FFFF, no truncated sequence.
bool isValidUtf8(std::string_view bytes);

// The text with each byte that starts no valid UTF-8 sequence replaced by U+FFFD.
std::string repairUtf8(std::string_view bytes);

// True when every byte belongs to a valid GB18030 sequence, i.e. gb18030ToUtf8 replaces nothing.
bool isValidGb18030(std::string_view bytes);

// GB18030 bytes to UTF-8; a byte that starts no valid sequence becomes U+FFFD.
std::string gb18030ToUtf8(std::string_view bytes);

// UTF-8 to GB18030 (which encodes every character); invalid input bytes become '?'.
std::string utf8ToGb18030(std::string_view text);

// What a text is when it is no UTF-8 or GB18030 text, as the detail of a FileUndecodable error:
// UTF-16 (told by its byte-order mark, or by NUL bytes in every other place); kNulBytes for other
// bytes with NULs in them (valid UTF-8 all the same); "" when neither.
inline constexpr const char* kUtf16Le = "UTF-16LE";
inline constexpr const char* kUtf16Be = "UTF-16BE";
inline constexpr const char* kNulBytes = "NUL bytes";
std::string undecodableForm(std::string_view bytes);

// The first maxChars characters of a UTF-8 text, never ending inside a multi-byte sequence.
std::string truncateUtf8(std::string_view text, std::size_t maxChars);

}  // namespace liftdesk
