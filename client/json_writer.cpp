/*
 * Builds the text of a JSON object in body_, without its braces, which str() adds. Each field call
 * starts with key(), which writes the separator and the quoted name, and then appends its value,
 * so the fields stand in call order. Names and string values pass through quote(), which walks the
 * text one UTF-8 sequence at a time.
 */
#include "client/json_writer.h"

#include <cstdio>

#include "base/shown_name.h"

namespace liftdesk {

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
        // A longer sequence is copied whole: c holds only its first byte, which the switch below
        // must not see.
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

JsonWriter& JsonWriter::rawField(std::string_view name, std::string_view json) {
    key(name);
    body_ += json;
    return *this;
}

}  // namespace liftdesk
