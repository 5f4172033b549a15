// A name shown in a message, a log line or a notice: what is printable stays, what is not is
// escaped, and showing a shown name again changes nothing.

#include <gtest/gtest.h>

#include "base/shown_name.h"

namespace liftdesk {
namespace {

TEST(ShownName, EscapesWhatCouldBreakALineOrReachATerminal) {
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } rows[] = {
        {"plain", "plain.ini", "plain.ini"},
        {"line breaks and tab", "a\nb\r\tc", "a\\nb\\r\\tc"},
        {"NUL", std::string("nul\0here", 8), "nul\\x00here"},
        {"escape sequence", "esc\x1b[2J", "esc\\x1b[2J"},
        {"DEL", "del\x7F", "del\\x7f"},
        {"backslashes and quotes stay", "C:\\Users\\\"q\".ini", "C:\\Users\\\"q\".ini"},
        {"UTF-8 of 2, 3 and 4 bytes stays", "caf\xC3\xA9 \xE6\xA5\xBC\xF0\x9F\x9B\x97", "caf\xC3\xA9 \xE6\xA5\xBC\xF0\x9F\x9B\x97"},
        {"Latin-1 byte", "caf\xE9.ini", "caf\\xe9.ini"},
        {"stray continuation byte", "a\x80z", "a\\x80z"},
        {"truncated sequence at the end", "a\xE6\xA5", "a\\xe6\\xa5"},
        {"overlong slash", "\xC0\xAF", "\\xc0\\xaf"},
        {"surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"C1 control sequence introducer", "a\xC2\x9B" "2Jb", "a\\u009b2Jb"},
        {"right-to-left override", "evil\xE2\x80\xAEini.exe", "evil\\u202eini.exe"},
        {"line separator", "a\xE2\x80\xA8" "b", "a\\u2028b"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shownName(row.text), row.shown);
        EXPECT_EQ(shownName(shownName(row.text)), row.shown);  // shown twice: the same
    }
}

}  // namespace
}  // namespace liftdesk
