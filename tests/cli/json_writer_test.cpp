// JSON strings: escapes, UTF-8 passed through, and bytes that are not UTF-8 (a file name) turned
// into U+FFFD so that the output stays valid JSON.

#include <gtest/gtest.h>

#include "client/json_writer.h"

namespace liftdesk {
namespace {

TEST(JsonWriter, QuotesEveryStringAsValidJson) {
    const struct {
        const char* name;
        std::string text;
        const char* json;
    } rows[] = {
        {"plain", "unit-a.ini", "\"unit-a.ini\""},
        {"escapes", "a\"b\\c\nd\x01", "\"a\\\"b\\\\c\\nd\\u0001\""},
        {"UTF-8 of 2, 3 and 4 bytes", "\xC3\xA9\xE6\xA5\xBC\xF0\x9F\x9B\x97", "\"\xC3\xA9\xE6\xA5\xBC\xF0\x9F\x9B\x97\""},
        {"Latin-1 file name", "caf\xE9.ini", "\"caf\\ufffd.ini\""},
        {"stray continuation byte", "a\x80z", "\"a\\ufffdz\""},
        {"truncated sequence at the end", "a\xE6\xA5", "\"a\\ufffd\\ufffd\""},
        {"overlong slash", "\xC0\xAF", "\"\\ufffd\\ufffd\""},
        {"surrogate", "\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
        {"invalid lead byte", "\xFF", "\"\\ufffd\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(JsonWriter::quote(row.text), row.json);
    }
}

TEST(JsonWriter, EscapesKeysAndValuesAlike) {
    EXPECT_EQ(JsonWriter().field("file", "p\xFE.ini").field("n\xFF", 3).str(),
              "{\"file\":\"p\\ufffd.ini\",\"n\\ufffd\":3}");
}

}  // namespace
}  // namespace liftdesk
