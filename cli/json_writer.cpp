/*
 * Builds the inside of one JSON object as text: each field method writes its name through key(),
 * which also places the comma, then appends the value to body_, so fields appear in call order.
 * Strings go through quote(), which checks them with utf8SequenceAt() and leaves most single-byte
 * characters to appendCharacter(). Nesting is done with rawField(), which takes text that is
 * already JSON, such as another writer's.
 */
#include "cli/json_writer.h"

#include <cstdio>

namespace liftdesk {

namespace {
// Length of the well-formed UTF-8 sequence at `at` (1 to 4), or 0 when the byte there starts none:
// a stray continuation byte, a truncated, overlong or surrogate sequence, or one beyond U+10FFFF.
std::size_t utf8SequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The narrowed second-byte range refuses what the lead alone cannot: E0 80 80 is overlong,
        // its second byte being below A0, and ED A0 80 is a surrogate, A0 being above 9F.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size test comes first, so that byte(1) is not read past the end of a truncated text.
    if (at + length > text.size() || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}
}  // namespace

std::string JsonWriter::quote(std::string_view text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const std::size_t length = utf8SequenceAt(text, at);
        if (length == 0) {
            out += "\\ufffd";  // JSON text is UTF-8: a byte that is not becomes U+FFFD, one per byte
            ++at;
            continue;
        }
        if (length > 1) {
            out.append(text, at, length);
            at += length;
            continue;
        }
        ++at;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default: appendCharacter(out, c);
        }
    }
    return out + "\"";
}

// Leaves quotes, backslashes and bytes from 0x80 up as they are, so the result is not the inside
// of a JSON string.
std::string JsonWriter::escapedControls(std::string_view text) {
    std::string out;
    for (const char c : text) appendCharacter(out, c);
    return out;
}

void JsonWriter::appendCharacter(std::string& out, char c) {
    switch (c) {
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
}

void JsonWriter::key(std::string_view name) {
    // An empty body_ means no field yet, so the comma goes before each field but the first.
    if (!body_.empty()) body_ += ',';
    body_ += quote(name);
    body_ += ':';
}

JsonWriter& JsonWriter::field(std::string_view name, std::string_view value) {
    key(name);
    body_ += quote(value);
    return *this;
}

JsonWriter& JsonWriter::field(std::string_view name, long long value) {
    key(name);
    body_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::field(std::string_view name, bool value) {
    key(name);
    body_ += value ? "true" : "false";
    return *this;
}

// The text goes in unquoted and unchecked: it must already be one complete JSON value.
JsonWriter& JsonWriter::rawField(std::string_view name, std::string_view json) {
    key(name);
    body_ += json;
    return *this;
}

}  // namespace liftdesk
