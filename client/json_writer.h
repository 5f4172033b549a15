#pragma once
// A JSON object built field by field, in the order given; strings escaped per RFC 8259. Text that
// is not UTF-8 (a file name) stays valid JSON: each byte outside a well-formed sequence is \ufffd.

#include <string>
#include <string_view>

namespace liftdesk {

class JsonWriter {
public:
    JsonWriter& field(std::string_view key, std::string_view value);
    JsonWriter& field(std::string_view key, const char* value) { return field(key, std::string_view(value)); }
    JsonWriter& field(std::string_view key, long long value);
    JsonWriter& field(std::string_view key, int value) { return field(key, static_cast<long long>(value)); }
    JsonWriter& field(std::string_view key, bool value);
    // `json` must already be valid JSON (a nested object or array).
    JsonWriter& rawField(std::string_view key, std::string_view json);

    std::string str() const { return "{" + body_ + "}"; }

    static std::string quote(std::string_view text);

private:
    static void appendCharacter(std::string& out, char c);  // a control character escaped
    void key(std::string_view name);
    std::string body_;
};

}  // namespace liftdesk
