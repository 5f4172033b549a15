#include "files/text_encoding.h"

#include <gtest/gtest.h>

namespace liftdesk {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};

TEST(TextEncoding, Utf8ValidationAcceptsWellFormedAndRejectsEverythingElse) {
    const Utf8Case cases[] = {
        {"empty", "", true},
        {"ascii", "Port 1", true},
        {"two-byte", "\xC3\xA9", true},
        {"chinese", "\xE4\xB8\xAD\xE6\x96\x87", true},
        {"four-byte U+1F600", "\xF0\x9F\x98\x80", true},
        {"highest U+10FFFF", "\xF4\x8F\xBF\xBF", true},
        {"gb18030 zhongwen", "\xD6\xD0\xCE\xC4", false},
        {"lone continuation", "\x80", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three-byte", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut at the end", "ab\xE4\xB8", false},
        {"0xFF", "\xFF", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.name;
}

struct TruncateCase {
    std::string text;
    std::size_t maxChars;
    std::string expected;
};

TEST(TextEncoding, TruncateCountsCharactersNotBytes) {
    const std::string zh = "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97";  // three characters, nine bytes
    const TruncateCase cases[] = {
        {"abc", 5, "abc"},
        {"abc", 2, "ab"},
        {"abc", 0, ""},
        {zh, 3, zh},
        {zh, 2, "\xE4\xB8\xAD\xE6\x96\x87"},
        {zh, 1, "\xE4\xB8\xAD"},
        {"a\xF0\x9F\x98\x80" "b", 2, "a\xF0\x9F\x98\x80"},
        {"", 3, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(truncateUtf8(c.text, c.maxChars), c.expected) << c.text << " / " << c.maxChars;
}

struct GbCase {
    const char* name;
    std::string gb18030;
    std::string utf8;
};

// Byte values from the GB18030 code chart: two-byte GBK characters, and the first four-byte codes
// of the BMP (U+0080) and of the supplementary planes (U+10000).
const GbCase kGbCases[] = {
    {"ascii", "English", "English"},
    {"zhongwen", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},
    {"mixed", "Port \xB6\xCB\xBF\xDA" "1", "Port \xE7\xAB\xAF\xE5\x8F\xA3" "1"},
#ifndef _WIN32  // Windows reads legacy files in code page 936, which has no four-byte forms
    {"four-byte U+0080", "\x81\x30\x81\x30", "\xC2\x80"},
    {"four-byte U+10000", "\x90\x30\x81\x30", "\xF0\x90\x80\x80"},
#endif
};

TEST(TextEncoding, Gb18030DecodesTwoAndFourByteCharacters) {
    for (const auto& c : kGbCases) EXPECT_EQ(gb18030ToUtf8(c.gb18030), c.utf8) << c.name;
}

TEST(TextEncoding, Gb18030EncodesBack) {
    for (const auto& c : kGbCases) EXPECT_EQ(utf8ToGb18030(c.utf8), c.gb18030) << c.name;
}

TEST(TextEncoding, UndecodableBytesBecomeReplacementCharactersAndTheRestSurvives) {
    // 0xFF never starts a GB18030 character; 0xD6 at the very end is a cut-off one.
    EXPECT_EQ(gb18030ToUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(gb18030ToUtf8("\xD6\xD0\xD6"), "\xE4\xB8\xAD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace liftdesk
