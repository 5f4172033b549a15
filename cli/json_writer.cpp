#include "cli/json_writer.h"

#include <cstdio>

namespace liftdesk {

std::string JsonWriter::quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;  // UTF-8 passes through: JSON text is UTF-8
            }
        }
    }
    return out + "\"";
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
