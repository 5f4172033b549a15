/*
 * Runs the language catalog against real files in a scratch folder. A test writes language files,
 * and at times a settings file, then selects a language by the name a file declares; lookups,
 * window texts and the language list are checked after that. The settings file carries the choice
 * from one start to the next, so many tests compare its recorded name with the file in use.
 * Lookups are answered from what was loaded at the last selection or reload, so a file changed
 * later shows up after one of these calls.
 */
#include "i18n/language_catalog.h"

#include <atomic>
#include <dirent.h>
#include <map>
#include <thread>

#include <gtest/gtest.h>

#include "files/file_locations.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk {
namespace {

using test::readFile;
using test::ScratchDir;

// Two characters in six bytes. kFourChars has four characters in twelve bytes and starts with the
// same two, so cutting it to two characters must give exactly kZhongwen.
const std::string kZhongwen = "\xE4\xB8\xAD\xE6\x96\x87";                  // 中文
const std::string kFourChars = "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE7\xAC\xA6";  // 中文字符

class LanguageCatalogTest : public ::testing::Test {
protected:
    // Writes the strings in the order given, which matters to the test with duplicate keys, and
    // returns the path so that it can be compared with currentFile(). An empty declared name still
    // writes the line "Language=".
    std::string languageFile(const std::string& fileName, const std::string& declared,
                             const std::vector<std::pair<std::string, std::string>>& strings = {}) {
        std::string text = "[Setting]\nLanguage=" + declared + "\n[String]\n";
        for (const auto& [key, value] : strings) text += key + "=" + value + "\n";
        return dir_.write("Language/" + fileName, text);
    }
    // The raw text shows whether the file was rewritten at all, which the parsed value of
    // recordedLanguage() cannot show.
    std::string settingsText() const { return readFile(settingsPath_); }
    std::string recordedLanguage() const { return readProfileString(settingsPath_, "Setting", "Language", "<none>"); }

    // The order of these three members matters: members are initialized in the order declared,
    // settingsPath_ needs dir_, and catalog_ needs both. On destruction the catalog goes first,
    // before its folder.
    ScratchDir dir_;
    std::string settingsPath_ = settingsPathIn(dir_.path());
    LanguageCatalog catalog_{settingsPath_, languageDirIn(dir_.path())};
};

TEST_F(LanguageCatalogTest, SelectsTheFileDeclaringTheNameAndRecordsIt) {
    languageFile("English.ini", "English", {{"Hello", "Hello"}});
    const std::string chinese = languageFile("zh.ini", "Chinese", {{"Hello", kZhongwen}});
    catalog_.selectLanguage("Chinese");
    EXPECT_EQ(catalog_.currentFile(), chinese) << "chosen by the declared name, not the file name";
    EXPECT_EQ(catalog_.lookup("Hello", kShortText), kZhongwen);
    EXPECT_EQ(recordedLanguage(), "Chinese");
}

TEST_F(LanguageCatalogTest, EmptyRequestTakesTheSettingsFileThenEnglish) {
    const std::string english = languageFile("English.ini", "English");
    const std::string chinese = languageFile("Chinese.ini", "Chinese");
    catalog_.selectLanguage("");
    EXPECT_EQ(catalog_.currentFile(), english);
    EXPECT_EQ(settingsText(), "[Setting]\nLanguage=English\n") << "created when missing";

    // The same catalog object sees this change at the next empty request, so the settings file is
    // read per request and not once at construction.
    writeProfileString(settingsPath_, "Setting", "Language", "Chinese");
    catalog_.selectLanguage("");
    EXPECT_EQ(catalog_.currentFile(), chinese);
}

TEST_F(LanguageCatalogTest, FailedMatchKeepsThePreviousFileButRecordsTheName) {
    const std::string english = languageFile("English.ini", "English", {{"Hello", "Hello"}});
    struct Row {
        const char* requested;
        const char* why;
    };
    // Names must match exactly; neither case nor a trailing space is forgiven. No row may disturb
    // the English texts already loaded.
    const Row rows[] = {
        {"english", "case differs"},
        {"English ", "trailing space"},
        {"Klingon", "no file declares it"},
    };
    catalog_.selectLanguage("English");
    for (const Row& row : rows) {
        catalog_.selectLanguage(row.requested);
        EXPECT_EQ(catalog_.currentFile(), english) << row.why;
        EXPECT_EQ(catalog_.lookup("Hello", kShortText), "Hello") << row.why;
    }
    // Each failed request was recorded in turn, so the last one remains.
    EXPECT_EQ(recordedLanguage(), "Klingon");
}

// A named request does not fall back to English, even though English.ini is there; the fallback
// belongs to the empty request. With nothing selected before, there is no earlier file to keep
// either.
TEST_F(LanguageCatalogTest, WithoutAnyMatchAtStartThereIsNoFileAndTheSettingsFileIsStillWritten) {
    languageFile("English.ini", "English", {{"Hello", "Hello"}});
    catalog_.selectLanguage("english");
    EXPECT_EQ(catalog_.currentFile(), "");
    EXPECT_EQ(catalog_.lookup("Hello", kShortText), "");
    EXPECT_EQ(settingsText(), "[Setting]\nLanguage=english\n");
}

// A language chosen while its file was missing (or whose file went away since) must not leave a
// start without texts: the start falls back to English, and records it so that the language list
// names what is shown; without English either, the window keeps its built-in texts.
struct RecordedWithoutFileRow {
    const char* name;
    const char* recorded;
    std::vector<const char*> files;  // languages with a file
    const char* expectedLanguage;    // of the file chosen; "" = none
    const char* expectedRecorded;
};
// GoogleTest finds this overload through the namespace of the row type, so it must stay beside it.
// Failure messages then show the row's name instead of its raw bytes.
void PrintTo(const RecordedWithoutFileRow& row, std::ostream* os) { *os << row.name; }

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class StartWithRecordedLanguage : public LanguageCatalogTest,
                                  public ::testing::WithParamInterface<RecordedWithoutFileRow> {};

TEST_P(StartWithRecordedLanguage, ChoosesAFileThatExists) {
    const RecordedWithoutFileRow& row = GetParam();
    std::map<std::string, std::string> paths;
    // Each file's Hello text is its own language name, so one lookup tells which file is in use.
    // When no file is chosen, the expected name and the lookup are both empty, and the same
    // comparison still holds.
    for (const char* language : row.files)
        paths[language] = languageFile(std::string(language) + ".ini", language, {{"Hello", language}});
    writeProfileString(settingsPath_, "Setting", "Language", row.recorded);

    catalog_.selectLanguage("");
    // The first character decides: an empty expected name means no file, and the map is then not
    // asked.
    EXPECT_EQ(catalog_.currentFile(), *row.expectedLanguage ? paths[row.expectedLanguage] : "");
    EXPECT_EQ(catalog_.lookup("Hello", kShortText), row.expectedLanguage);
    EXPECT_EQ(recordedLanguage(), row.expectedRecorded);
}

// In the last row Chinese.ini exists but is not taken: an empty request tries the recorded
// language and then English, not whatever file happens to be there. Since nothing was chosen,
// Klingon stays recorded.
INSTANTIATE_TEST_SUITE_P(
    Fallback, StartWithRecordedLanguage,
    ::testing::Values(RecordedWithoutFileRow{"RecordedFileExists", "Chinese", {"English", "Chinese"}, "Chinese", "Chinese"},
                      RecordedWithoutFileRow{"NoFileFallsBackToEnglish", "Klingon", {"English", "Chinese"}, "English",
                                             "English"},
                      RecordedWithoutFileRow{"RemovedFileFallsBackToEnglish", "Chinese", {"English"}, "English", "English"},
                      RecordedWithoutFileRow{"WithoutEnglishTheBuiltInTextsStay", "Klingon", {"Chinese"}, "", "Klingon"}),
    [](const ::testing::TestParamInfo<RecordedWithoutFileRow>& info) { return std::string(info.param.name); });

TEST_F(LanguageCatalogTest, AChoiceWithoutFileIsRecordedButTheNextStartHasTexts) {
    languageFile("English.ini", "English", {{"Hello", "Hello"}});
    catalog_.selectLanguage("English");
    catalog_.selectLanguage("Klingon");
    EXPECT_EQ(recordedLanguage(), "Klingon");
    EXPECT_EQ(catalog_.lookup("Hello", kShortText), "Hello") << "this run keeps its texts";

    // A second catalog on the same paths plays the next start. It holds none of the texts loaded
    // above, so the recorded Klingon has no file to match and the fallback to English has to
    // supply them.
    LanguageCatalog nextStart(settingsPath_, catalog_.languageDir());
    nextStart.selectLanguage("");
    EXPECT_EQ(nextStart.lookup("Hello", kShortText), "Hello");
}

TEST_F(LanguageCatalogTest, FirstEnumeratedFileWins) {
    for (const char* name : {"a.ini", "b.ini", "c.ini", "d.ini"}) languageFile(name, "English", {{"Who", name}});
    std::string first;
    // Directory order is up to the file system and need not follow the names, so the expected
    // winner is taken from the directory itself instead of assuming a.ini. Each file's Who text is
    // its own file name, which makes the winner visible in a lookup.
    if (DIR* d = ::opendir(catalog_.languageDir().c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") {
                first = name;
                break;
            }
        }
        ::closedir(d);
    }
    ASSERT_FALSE(first.empty());
    catalog_.selectLanguage("English");
    EXPECT_EQ(catalog_.lookup("Who", kShortText), first);
}

TEST_F(LanguageCatalogTest, EnumerationSkipsDirectoriesAndOtherFilesAndFilesDeclaringNothing) {
    // This makes folder.ini a directory, although its name ends like a language file. The file
    // inside it and notes.txt both declare English, so taking either by mistake would show.
    dir_.write("Language/folder.ini/English.ini", "[Setting]\nLanguage=English\n");
    dir_.write("Language/notes.txt", "[Setting]\nLanguage=English\n");
    languageFile("empty.ini", "");
    dir_.write("Language/none.ini", "[String]\nHello=none\n");
    const std::string upper = languageFile("UPPER.INI", "English", {{"Hello", "upper"}});

    const auto files = catalog_.languageFiles();
    // Files are listed by kind and extension, in either case, without regard to content. The two
    // that declare no language are listed but cannot match a request.
    EXPECT_EQ(files.size(), 3u) << "empty.ini, none.ini and UPPER.INI";
    catalog_.selectLanguage("English");
    EXPECT_EQ(catalog_.currentFile(), upper);
}

// A missing folder is not an error: the list and the texts are empty, and English is still
// recorded because no settings file named anything else.
TEST_F(LanguageCatalogTest, NoLanguageFolderMeansEmptyLookups) {
    catalog_.selectLanguage("");
    EXPECT_TRUE(catalog_.languageFiles().empty());
    EXPECT_EQ(catalog_.lookup("IDD102_Title", kLongText), "");
    EXPECT_EQ(recordedLanguage(), "English");
}

// capacity counts characters and includes one place for a terminator, so at most capacity - 1
// characters come back: "Port 1" with 4 gives "Por".
struct LookupRow {
    const char* key;
    int capacity;
    std::string expected;
};

TEST_F(LanguageCatalogTest, LookupCutsToCapacityMinusOneCharacters) {
    languageFile("English.ini", "English",
                 {{"Short", "Port 1"}, {"Wide", kFourChars}, {"Empty", ""}, {"Long", std::string(1500, 'x')}});
    catalog_.selectLanguage("English");
    // Capacity 1 leaves room for no character, and 0 must give the same empty text instead of
    // counting below zero. Keys match in either case, as SHORT shows.
    const LookupRow rows[] = {
        {"Short", kShortText, "Port 1"},
        {"SHORT", kShortText, "Port 1"},
        {"Short", 4, "Por"},
        {"Wide", 5, kFourChars},
        {"Wide", 3, kZhongwen},      // two characters, six bytes: never half a character
        {"Wide", 1, ""},
        {"Wide", 0, ""},
        {"Long", kLongText, std::string(998, 'x')},
        {"Long", kShortText, std::string(98, 'x')},
        {"Empty", kShortText, ""},
        {"Missing", kShortText, ""},
    };
    for (const LookupRow& row : rows) {
        EXPECT_EQ(catalog_.lookup(row.key, row.capacity), row.expected) << row.key << "/" << row.capacity;
        // The stale start value proves that the output is overwritten on failure too. Success
        // means a text that is not empty, so an existing key with capacity 1 counts as a failure
        // just like a missing key.
        std::string text = "stale";
        EXPECT_EQ(catalog_.lookupSucceeded(row.key, row.capacity, text), !row.expected.empty()) << row.key;
        EXPECT_EQ(text, row.expected);
    }
    // The callable cuts by the same rule: capacity 2 leaves one character, three bytes.
    EXPECT_EQ(catalog_.textLookup()("Wide", 2), "\xE4\xB8\xAD");
}

// Walks through the ways a changed file comes into view: a plain lookup keeps the old text,
// reloadIfChanged() picks up the new one, and so does selecting the language already in use. Once
// the file is removed, a reload drops its texts instead of keeping the last ones.
TEST_F(LanguageCatalogTest, LookupFollowsChangesToTheCurrentFileOnceChecked) {
    const std::string english = languageFile("English.ini", "English", {{"Hello", "Hello"}});
    catalog_.selectLanguage("English");
    ASSERT_EQ(catalog_.lookup("Hello", kShortText), "Hello");
    ASSERT_TRUE(writeProfileString(english, "String", "Hello", "Good day"));
    EXPECT_EQ(catalog_.lookup("Hello", kShortText), "Hello") << "a lookup reads no file";
    catalog_.reloadIfChanged();
    EXPECT_EQ(catalog_.lookup("Hello", kShortText), "Good day");
    ASSERT_TRUE(writeProfileString(english, "String", "Hello", "Welcome"));
    catalog_.selectLanguage("English");
    EXPECT_EQ(catalog_.lookup("Hello", kShortText), "Welcome") << "selecting the language checks the file";
    ASSERT_EQ(std::remove(english.c_str()), 0);
    catalog_.reloadIfChanged();
    EXPECT_EQ(catalog_.lookup("Hello", kShortText), "") << "the file is gone";
}

TEST_F(LanguageCatalogTest, DuplicateKeysGiveTheFirstWithoutRegardToCase) {
    languageFile("English.ini", "English", {{"Hello", "first"}, {"HELLO", "second"}, {"hello", "third"}});
    catalog_.selectLanguage("English");
    EXPECT_EQ(catalog_.lookup("hElLo", kShortText), "first");
    // The blank at the end of a requested key is not trimmed, so this matches none of the three.
    EXPECT_EQ(catalog_.lookup("Hello ", kShortText), "");
}

TEST_F(LanguageCatalogTest, LegacyGb18030LanguageFileIsReadAsUtf8) {
    // Language=中文, Hello=端口 in GB18030.
    dir_.write("Language/legacy.ini", "[Setting]\r\nLanguage=\xD6\xD0\xCE\xC4\r\n[String]\r\nHello=\xB6\xCB\xBF\xDA\r\n");
    // The request is UTF-8 while the file declares the name in GB18030, so the file must be
    // converted before names are compared. The cut comes after conversion as well: capacity 2
    // below gives one whole character of three UTF-8 bytes.
    catalog_.selectLanguage(kZhongwen);
    EXPECT_EQ(catalog_.lookup("Hello", kShortText), "\xE7\xAB\xAF\xE5\x8F\xA3");
    EXPECT_EQ(catalog_.lookup("Hello", 2), "\xE7\xAB\xAF");
    EXPECT_EQ(recordedLanguage(), kZhongwen);
}

// Stands in for a dialog: it keeps control ids and texts in a list and logs the relabelling calls.
// A test can thus tell a control that was left alone from one that was set to the text it already
// had.
class FakeWindow : public LabelledWindow {
public:
    explicit FakeWindow(std::vector<std::pair<int, std::string>> children) : children_(std::move(children)) {}
    void setCaption(const std::string& text) override { caption = text; }
    std::vector<int> childControlIds() const override {
        std::vector<int> ids;
        for (const auto& child : children_) ids.push_back(child.first);
        return ids;
    }
    void setControlText(int id, const std::string& text) override {
        for (auto& child : children_)
            if (child.first == id) child.second = text;
        // Logged after the loop and for any id, so a call for a control that does not exist would
        // show up as well.
        calls.push_back(id);
    }
    std::string textOf(int id) const {
        for (const auto& child : children_)
            if (child.first == id) return child.second;
        // A marker and not an empty string, so that a missing control is not taken for one with an
        // empty text.
        return "<no control>";
    }

    std::string caption = "built-in caption";
    std::vector<int> calls;

private:
    std::vector<std::pair<int, std::string>> children_;
};

TEST_F(LanguageCatalogTest, ApplyTextsRelabelsFoundKeysAndKeepsTheRest) {
    // A key is built from the dialog number and the control id, or Title for the caption: dialog
    // 102 with control -1 gives IDD102_-1. The IDD130 entry has the same control id as one for 102
    // and must not leak into it.
    languageFile("English.ini", "English",
                 {{"IDD102_Title", "Liftdesk"}, {"IDD102_1005", "Open"}, {"IDD102_1006", ""}, {"IDD102_-1", "s"},
                  {"IDD130_1005", "wrong dialog"}, {"IDD102_Long", std::string(1200, 'y')}});
    catalog_.selectLanguage("English");
    FakeWindow window({{1005, "打开"}, {1006, "关闭"}, {1007, "keep"}, {-1, "s?"}});
    catalog_.applyTexts(window, 102);
    EXPECT_EQ(window.caption, "Liftdesk");
    EXPECT_EQ(window.textOf(1005), "Open");
    EXPECT_EQ(window.textOf(1006), "关闭") << "empty value counts as missing";
    EXPECT_EQ(window.textOf(1007), "keep");
    EXPECT_EQ(window.textOf(-1), "s");
    // Controls 1006 and 1007 are absent: with an empty or missing text the control is not touched
    // at all. The order is that of childControlIds().
    EXPECT_EQ(window.calls, (std::vector<int>{1005, -1}));

    // Dialog 130 has a text for control 1005 alone, which this window lacks, so nothing changes.
    FakeWindow notice({{1, "OK"}});
    catalog_.applyTexts(notice, 130);
    EXPECT_EQ(notice.caption, "built-in caption") << "no IDD130_Title";
    EXPECT_EQ(notice.textOf(1), "OK");
}

TEST_F(LanguageCatalogTest, LanguageListGivesDisplayNamesInEnumerationOrder) {
    languageFile("a.ini", "English");
    languageFile("b.ini", "Chinese");
    languageFile("c.ini", "Klingon");
    languageFile("d.ini", "");
    // The settings file maps both ways. Chinese_English gives the name of English as shown while
    // Chinese is the recorded language; the entries keyed by a display name lead back to the
    // language name. Klingon has no entry and is listed with an empty display name.
    dir_.write("setting.ini", "[Setting]\nLanguage=Chinese\n[String]\nChinese_English=\xE8\x8B\xB1\xE8\xAF\xAD\n"
                              "Chinese_Chinese=" + kZhongwen + "\n" + kZhongwen + "=Chinese\n"
                              "\xE8\x8B\xB1\xE8\xAF\xAD=English\n");
    std::map<std::string, std::string> expectedDisplay = {
        {"English", "\xE8\x8B\xB1\xE8\xAF\xAD"}, {"Chinese", kZhongwen}, {"Klingon", ""}};

    std::string current = "stale";
    const auto entries = catalog_.languageList(current);
    ASSERT_EQ(entries.size(), 3u) << "a file declaring no language contributes nothing";
    const auto files = catalog_.languageFiles();
    // e moves on just for files that declare a language, which keeps it in step with entries while
    // files also holds d.ini.
    std::size_t e = 0;
    for (const std::string& file : files) {
        const std::string declared = readProfileString(file, "Setting", "Language");
        if (declared.empty()) continue;
        EXPECT_EQ(entries[e].languageName, declared);
        EXPECT_EQ(entries[e].displayName, expectedDisplay[declared]) << declared;
        ++e;
    }
    // current receives the display name of the recorded language, not the language name itself.
    EXPECT_EQ(current, kZhongwen);

    EXPECT_EQ(catalog_.languageForDisplayName(kZhongwen), "Chinese");
    EXPECT_EQ(catalog_.languageForDisplayName("\xE8\x8B\xB1\xE8\xAF\xAD"), "English");
    EXPECT_EQ(catalog_.languageForDisplayName("Unknown"), "");
    EXPECT_EQ(catalog_.languageForDisplayName(""), "");
}

// Values as other tools write them: one pair of matching quotes around a value is dropped, in the
// language files and the settings file alike; unmatched or inner quotes stay. The recorded
// Language="Chinese" selects Chinese and the settings file is left as it is.
TEST_F(LanguageCatalogTest, QuotedValuesAreTakenWithoutTheirQuotes) {
    languageFile("English.ini", "English", {{"Hello", "Hello"}});
    // Single quotes work like double ones, even around the declared name. Say starts and ends with
    // a double quote, so the outer pair goes although the two do not belong together: "a" b "c"
    // becomes a" b "c. Mixed opens and closes with different quotes and keeps both.
    const std::string chinese = languageFile("zh.ini", "'Chinese'",
                                             {{"Hello", "\"" + kZhongwen + "\""}, {"Open", "'Open"}, {"Say", "\"a\" b \"c\""},
                                              {"Mixed", "\"x'"}, {"Bare", "\"\""}});
    const std::string settings = "[Setting]\nLanguage=\"Chinese\"\n[String]\nChinese_Chinese='" + kZhongwen +
                                 "'\n" + kZhongwen + "=\"Chinese\"\n";
    dir_.write("setting.ini", settings);
    catalog_.selectLanguage("");
    EXPECT_EQ(catalog_.currentFile(), chinese);
    EXPECT_EQ(settingsText(), settings) << "the recorded choice is not rewritten";
    EXPECT_EQ(catalog_.lookup("Hello", kShortText), kZhongwen);
    EXPECT_EQ(catalog_.lookup("Open", kShortText), "'Open");
    EXPECT_EQ(catalog_.lookup("Say", kShortText), "a\" b \"c");
    EXPECT_EQ(catalog_.lookup("Mixed", kShortText), "\"x'");
    EXPECT_EQ(catalog_.lookup("Bare", kShortText), "");

    std::string current;
    const auto entries = catalog_.languageList(current);
    EXPECT_EQ(current, kZhongwen);
    ASSERT_EQ(entries.size(), 2u);
    // Which file comes first depends on the directory order, so either place is accepted.
    EXPECT_TRUE(entries[0].languageName == "Chinese" || entries[1].languageName == "Chinese");
    EXPECT_EQ(catalog_.languageForDisplayName(kZhongwen), "Chinese");

    // Started again: still Chinese, the file still as written.
    LanguageCatalog again{settingsPath_, languageDirIn(dir_.path())};
    again.selectLanguage("");
    EXPECT_EQ(again.currentFile(), chinese);
    EXPECT_EQ(settingsText(), settings);
}

// Without a settings file there are no display names, so Chinese is listed with an empty one. The
// output must still be cleared of its stale value.
TEST_F(LanguageCatalogTest, LanguageListWithoutSettingsFileAssumesEnglish) {
    languageFile("a.ini", "Chinese");
    std::string current = "stale";
    const auto entries = catalog_.languageList(current);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].displayName, "");
    EXPECT_EQ(current, "") << "no file declares English";
}

TEST_F(LanguageCatalogTest, LookupsFromAnotherThreadSeeOneLanguageOrTheOther) {
    std::string zhText = kFourChars;
    languageFile("English.ini", "English", {{"Hello", "Hello"}});
    languageFile("Chinese.ini", "Chinese", {{"Hello", zhText}});
    catalog_.selectLanguage("English");

    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    // GoogleTest's checks stay on the main thread; the worker counts wrong results in an atomic
    // that is read after join(). Its lookup is taken once and must keep working across every
    // switch.
    std::thread worker([&] {
        const TextLookup lookup = catalog_.textLookup();
        for (int i = 0; i < 20000 && !stop.load(); ++i) {
            const std::string text = lookup("Hello", kShortText);
            // An empty or partly switched text counts as wrong too, so there may be no moment
            // without texts during a switch. Four characters fit well within kShortText, so the
            // Chinese text arrives uncut.
            if (text != "Hello" && text != zhText) bad.fetch_add(1);
        }
    });
    // Even turns select Chinese, so the first one already switches away from English and each
    // later one switches again.
    for (int i = 0; i < 60; ++i) catalog_.selectLanguage(i % 2 ? "English" : "Chinese");
    stop.store(true);
    worker.join();
    EXPECT_EQ(bad.load(), 0);
}

}  // namespace
}  // namespace liftdesk
