/*
 * Checks how an ini text is parsed, searched, edited and written back in memory, without touching
 * the disk except in the last test. The usual path is to parse a literal, ask for values, sections
 * or keys, perhaps call set, and compare serialize byte for byte with the text expected. Two
 * promises run through the tests: lines that were not edited come back as they were read, and a
 * second parse of the written text finds the value that was set. Later tests cover GB18030 input,
 * the various line ends, lookup cost on a large document and stopping a read.
 */
#include "files/ini_file.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/scratch_dir.h"

namespace liftdesk {
namespace {

using Strings = std::vector<std::string>;

const char* const kSample =
    "; settings\r\n"
    "[Setting]\r\n"
    "Language = English  \r\n"
    "\r\n"
    "[String]\r\n"
    "English_Chinese=Chinese\r\n"
    "english_chinese=second\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "  ; Key=commented out\r\n"
    "Spaced  =  a b  \r\n"
    "Eq=x=y\r\n";

struct GetCase {
    const char* section;
    const char* key;
    const char* expected;  // nullptr: missing, the default comes back
};

TEST(IniDocument, GetMatchesCaseInsensitivelyAndTrims) {
    const IniDocument doc = IniDocument::parse(kSample);
    const GetCase cases[] = {
        {"Setting", "Language", "English"},
        {"SETTING", "language", "English"},
        {"String", "English_Chinese", "Chinese"},  // the first of two duplicates wins
        {"String", "ENGLISH_CHINESE", "Chinese"},
        {"String", "Empty", ""},
        {"String", "Spaced", "a b"},
        {"String", "Eq", "x=y"},
        {"String", "NoEquals", nullptr},
        {"String", "Key", nullptr},          // a comment is no key
        {"String", "Language", nullptr},     // wrong section
        {"Missing", "Language", nullptr},
        {"Setting", "Languag", nullptr},
    };
    for (const auto& c : cases) {
        const std::string where = std::string(c.section) + "/" + c.key;
        // The default separates a missing key from an empty one: Empty gives an empty string,
        // while NoEquals gives DEF.
        EXPECT_EQ(doc.get(c.section, c.key, "DEF"), c.expected ? c.expected : "DEF") << where;
        EXPECT_EQ(doc.has(c.section, c.key), c.expected != nullptr) << where;
    }
}

TEST(IniDocument, ListsSectionsAndKeysInFileOrderOnce) {
    const IniDocument doc = IniDocument::parse(kSample);
    EXPECT_EQ(doc.sections(), (Strings{"Setting", "String"}));
    // The second spelling english_chinese is folded into the first, and neither the line without
    // an equals sign nor the comment counts as a key, so the seven lines under [String] give four
    // keys.
    EXPECT_EQ(doc.keys("string"), (Strings{"English_Chinese", "Empty", "Spaced", "Eq"}));
    EXPECT_TRUE(doc.keys("Missing").empty());
}

TEST(IniDocument, ReadsLfCrlfAndByteOrderMarkAlike) {
    const std::string variants[] = {
        "[S]\nk=v\n",
        "[S]\r\nk=v\r\n",
        "\xEF\xBB\xBF[S]\r\nk=v",
        "\xEF\xBB\xBF[S]\nk=v\n",
    };
    for (const auto& text : variants) {
        const IniDocument doc = IniDocument::parse(text);
        EXPECT_EQ(doc.get("S", "k"), "v") << text;
        EXPECT_EQ(doc.serialize(), text) << "round trip must be exact";
    }
}

TEST(IniDocument, EntriesBeforeTheFirstSectionBelongToNone) {
    const IniDocument doc = IniDocument::parse("k=orphan\n[S]\nk=v\n");
    EXPECT_EQ(doc.get("S", "k"), "v");
    EXPECT_EQ(doc.get("", "k", "none"), "none");
}

TEST(IniDocument, RoundTripsEveryByteOfAFileItDoesNotUnderstand) {
    // The first line has an equals sign but stands before any header, so it belongs to no section.
    // The name in the header is trimmed and the text after its bracket does not count, which is
    // why spaced section finds k despite the tabs around it.
    const std::string odd = "no newline at all = [x\n\n;;\n[ Spaced Section ]  trailing\n\t k\t=\tv\t\n[broken\nlast";
    const IniDocument doc = IniDocument::parse(odd);
    EXPECT_EQ(doc.serialize(), odd);
    EXPECT_EQ(doc.get("spaced section", "k"), "v");
}

struct SetCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

TEST(IniDocument, SetChangesOneLineAndKeepsTheRest) {
    // A new key goes behind the section's last entry rather than at the section's end, so the
    // blank line and the comment above [B] stay with [B]. Its line end follows the file, CRLF in
    // the row that adds a section. A last line without an end gets one first, or b=2 would run on
    // from a=1.
    const SetCase cases[] = {
        {"in place keeps spelling, spacing and line end", "; c\r\n[Setting]\r\nLanguage = English\r\nx=1\r\n",
         "setting", "LANGUAGE", "Chinese", "; c\r\n[Setting]\r\nLanguage = Chinese\r\nx=1\r\n"},
        {"only the first duplicate changes", "[S]\nk=1\nk=2\n", "S", "k", "3", "[S]\nk=3\nk=2\n"},
        {"new key after the section's last entry", "[A]\na=1\n\n; about B\n[B]\nb=2\n", "A", "n", "v",
         "[A]\na=1\nn=v\n\n; about B\n[B]\nb=2\n"},
        {"new key in an empty section", "[A]\n[B]\n", "A", "k", "v", "[A]\nk=v\n[B]\n"},
        {"new section at the end", "[A]\r\na=1\r\n", "B", "k", "v", "[A]\r\na=1\r\n[B]\r\nk=v\r\n"},
        {"last line without line end", "[A]\na=1", "A", "b", "2", "[A]\na=1\nb=2\n"},
        {"empty document", "", "Setting", "Language", "English", "[Setting]\nLanguage=English\n"},
        {"byte-order mark kept", "\xEF\xBB\xBF[A]\n", "A", "k", "v", "\xEF\xBB\xBF[A]\nk=v\n"},
        {"value trimmed", "[A]\n", "A", "k", "  v  ", "[A]\nk=v\n"},
        {"line breaks cannot add lines", "[A]\n", "A", "k", "x\n[Evil]\r\ny=1", "[A]\nk=x [Evil]  y=1\n"},
        {"invalid UTF-8 cannot turn the file legacy", "[A]\n", "A", "k", "a\xFF", "[A]\nk=a\xEF\xBF\xBD\n"},
        {"empty key ignored", "[A]\n", "A", "", "v", "[A]\n"},
        {"empty section ignored", "[A]\n", "", "k", "v", "[A]\n"},
    };
    for (const auto& c : cases) {
        IniDocument doc = IniDocument::parse(c.before);
        // As read, the document's text is the file's (without its byte-order mark), uncopied.
        const std::string_view file(c.before);
        // rfind from position 0 can match at the start alone, so this is a prefix test; the mark
        // is three bytes long. textAsRead leaves it out, while serialize puts it back.
        const std::size_t mark = file.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
        ASSERT_TRUE(doc.textAsRead().has_value()) << c.name;
        EXPECT_EQ(*doc.textAsRead(), file.substr(mark)) << c.name;
        doc.set(c.section, c.key, c.value);
        EXPECT_EQ(doc.serialize(), c.after) << c.name;
        if (*c.section && *c.key) {
            // A value must survive being written and parsed again. In the row with line breaks,
            // every CR and LF in the value becomes a space, so CR LF leaves two, and [Evil] stays
            // inside the value instead of opening a section.
            EXPECT_EQ(IniDocument::parse(doc.serialize()).get(c.section, c.key), doc.get(c.section, c.key)) << c.name;
            EXPECT_FALSE(doc.textAsRead().has_value()) << c.name;
        }
    }
}

TEST(IniDocument, LegacyGb18030FileIsReadAsUtf8AndWrittenBackAsGb18030) {
    // [String] / 中文=Chinese / Title=端口 in GB18030, then a section whose name holds U+4E5A, whose
    // GB18030 form 81 5D ends in the byte of ']'.
    const std::string gb = "[String]\r\n\xD6\xD0\xCE\xC4=Chinese\r\nTitle=\xB6\xCB\xBF\xDA\r\n"
                           "[\x81\x5D\xCE\xC4]\r\nk=trail\r\n";
    IniDocument doc = IniDocument::parse(gb);
    EXPECT_TRUE(doc.isLegacyEncoding());
    // Names and values are asked for in UTF-8 whatever the file's encoding: this key is E4 B8 AD
    // E6 96 87 here and D6 D0 CE C4 in the file.
    EXPECT_EQ(doc.get("String", "\xE4\xB8\xAD\xE6\x96\x87"), "Chinese");
    EXPECT_EQ(doc.get("String", "Title"), "\xE7\xAB\xAF\xE5\x8F\xA3");
    EXPECT_EQ(doc.keys("String").size(), 2u);
    EXPECT_EQ(doc.get("\xE4\xB9\x9A\xE6\x96\x87", "k"), "trail");

    doc.set("String", "Title", "\xE4\xB8\xAD");  // 中
    EXPECT_EQ(doc.serialize(), "[String]\r\n\xD6\xD0\xCE\xC4=Chinese\r\nTitle=\xD6\xD0\r\n"
                               "[\x81\x5D\xCE\xC4]\r\nk=trail\r\n");
}

TEST(IniDocument, WriteThatMakesALegacyFileUtf8StillLandsWhereAsked) {
    // As GB18030, E4 B8 | AD 5D swallows the ']' of the second header, so Language is in [Setting].
    // Replacing the one invalid byte leaves valid UTF-8, where Language is in the second section.
    IniDocument doc = IniDocument::parse("[Setting]\n[x\xE4\xB8\xAD]\nLanguage=\xFF\n");
    ASSERT_TRUE(doc.isLegacyEncoding());
    ASSERT_TRUE(doc.has("Setting", "Language"));
    doc.set("Setting", "Language", "English");
    // A plain replacement of the value would fail here: the new text decodes as UTF-8, AD no
    // longer takes the bracket with it, and the second line becomes a real header that owns the
    // old Language line. The value has to be in [Setting] under the new decoding as well.
    const IniDocument reread = IniDocument::parse(doc.serialize());
    EXPECT_FALSE(reread.isLegacyEncoding());
    EXPECT_EQ(reread.get("Setting", "Language"), "English");
    EXPECT_EQ(doc.get("Setting", "Language"), "English");
}

TEST(IniDocument, Utf8FileIsNotTakenForLegacy) {
    // These six bytes also form valid GB18030 pairs, E7 AB, AF E5 and 8F A3, so trying GB18030
    // first could not tell the encodings apart; valid UTF-8 has to win.
    const IniDocument doc = IniDocument::parse("[String]\nTitle=\xE7\xAB\xAF\xE5\x8F\xA3\n");
    EXPECT_FALSE(doc.isLegacyEncoding());
    EXPECT_EQ(doc.get("String", "Title"), "\xE7\xAB\xAF\xE5\x8F\xA3");
}

}  // namespace
}  // namespace liftdesk

namespace liftdesk {
namespace {

// Lines end at "\n", "\r\n" or a lone "\r", each kept as it was.
TEST(IniDocument, ReadsEveryLineEndAndKeepsIt) {
    const struct {
        const char* name;
        std::string text;
    } rows[] = {
        {"CR only", "[S]\rk=v\ra=b\r"},
        {"CR only, no last end", "[S]\rk=v\ra=b"},
        {"mixed", "[S]\r\nk=v\ra=b\n"},
        {"blank lines between", "[S]\r\r\n\nk=v\r\r;c\ra=b"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        IniDocument doc = IniDocument::parse(row.text);
        EXPECT_EQ(doc.get("S", "k"), "v");
        EXPECT_EQ(doc.get("S", "a"), "b");
        EXPECT_EQ(doc.keys("S"), (Strings{"k", "a"}));
        EXPECT_EQ(doc.serialize(), row.text);
        // The resulting bytes are not fixed here, just that the new line can be found again. In
        // the rows whose last line has no end, n=1 must not be joined to a=b.
        doc.set("S", "n", "1");
        EXPECT_EQ(IniDocument::parse(doc.serialize()).get("S", "n"), "1");
    }
    std::size_t pos = 0;
    const std::string_view text = "a\rb\r\nc\n\rd";
    std::vector<std::pair<std::string_view, std::string_view>> lines;
    // nextTextLine moves pos past the line and its end, which is what ends the loop. CR LF is one
    // end, but LF CR is two: c ends at LF, and the CR after it ends an empty line.
    while (pos < text.size()) {
        const TextLine line = nextTextLine(text, pos);
        lines.emplace_back(line.text, line.end);
    }
    EXPECT_EQ(lines, (std::vector<std::pair<std::string_view, std::string_view>>{
                         {"a", "\r"}, {"b", "\r\n"}, {"c", "\n"}, {"", "\r"}, {"d", ""}}));
}

// A file of 120,000 keys is parsed, listed and looked up key by key in one pass each: a lookup that
// scanned the lines, or a listing that compared each key with those before, takes minutes here.
// The bound is generous (a loaded machine takes well under a second); only a quadratic cost misses it.
TEST(IniDocument, AHundredAndTwentyThousandKeysTakeLinearTime) {
    constexpr int kKeys = 120000;
    std::string text = "; generated\n[Big]\n";
    for (int i = 0; i < kKeys; ++i) text += "key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    text += "[Other]\nkey1=other\n[big]\nkey0=later\nextra=1\n";

    const auto start = std::chrono::steady_clock::now();
    IniDocument doc = IniDocument::parse(text);
    const Strings keys = doc.keys("BIG");
    // The second [big] adds extra, while its key0 repeats a key already listed, so the count is
    // 120,000 plus one. The loop below expects 0 for key0, the first value, and not later.
    ASSERT_EQ(keys.size(), static_cast<std::size_t>(kKeys + 1));
    for (int i = 0; i < kKeys; i += 1) ASSERT_EQ(doc.get("big", "KEY" + std::to_string(i)), std::to_string(i));
    EXPECT_EQ(doc.get("other", "key1"), "other");
    EXPECT_EQ(doc.get("big", "extra"), "1");  // a repeated section continues the first
    EXPECT_EQ(doc.sections(), (Strings{"Big", "Other"}));
    doc.set("Big", "key5", "five");
    // Replacing 5 by five takes one byte out and puts four in.
    EXPECT_EQ(doc.serialize().size(), text.size() - 1 + 4);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 30.0);
}

// A stop ends the read of a large file: Interrupted, naming the file.
TEST(IniDocument, AReadEndsOnceStopped) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    test::writeFile(dir.file("big.ini"), "[S]\n" + std::string(1 << 20, '\n'));
    // The flag is set before the read starts, so the result does not depend on timing. The same
    // file is then read with the flag clear, to show that nothing else stopped it.
    const std::atomic<bool> stop{true};
    const Result<IniDocument> stopped = IniDocument::read(dir.file("big.ini"), &stop);
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().code, ErrorCode::Interrupted);
    EXPECT_EQ(stopped.error().subject, dir.file("big.ini"));
    const std::atomic<bool> go{false};
    EXPECT_TRUE(IniDocument::read(dir.file("big.ini"), &go));
}

}  // namespace
}  // namespace liftdesk
