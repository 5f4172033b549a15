/*
 * Checks how a profile file is judged before it is used and where one may be saved. Reading is
 * tested from raw bytes: layout faults with their line numbers, values the unit stores
 * differently, and encodings that are told apart or refused. Saving is tested through the choice
 * of file name, the targets that must not be overwritten and the folder kept in the settings file.
 * Files are written to a scratch directory, so each test that needs them starts from its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "window/profile_files.h"
#include "files/ini_file.h"

namespace liftdesk {
namespace {

using test::ScratchDir;

// A file with several bad lines names each of them with its number, in line order.
TEST(ProfileFiles, ListsEveryBadLineWithItsNumber) {
    const std::string text =
        "[settings]\n"        // 1
        "docking=1\n"         // 2
        "this is no value\n"  // 3
        "[floors\n"           // 4
        "port1=1\n"           // 5
        "docking=2\n"         // 6: a repeat, in [settings] still (line 4 opens no section)
        "[settings]\n"        // 7: the section a second time
        "also bad\n";         // 8
    const std::vector<ProfileRefusal> faults = layoutFaults(text);
    std::vector<int> lines;
    for (const ProfileRefusal& fault : faults) lines.push_back(fault.line);
    EXPECT_EQ(lines, (std::vector<int>{3, 4, 6, 7, 8}));
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults.front().problem, ProfileProblem::NotKeyValue);
    EXPECT_EQ(faults.front().text, "this is no value");
}

TEST(ProfileFiles, ListsAtMostTheLimit) {
    std::string text = "[floors]\n";
    for (int i = 0; i < 100; ++i) text += "junk line " + std::to_string(i) + "\n";
    const std::vector<ProfileRefusal> faults = layoutFaults(text);
    ASSERT_EQ(faults.size(), kMaxListedFaults);
    EXPECT_EQ(faults.front().line, 2);
    EXPECT_EQ(faults.back().line, 21);
    EXPECT_TRUE(layoutFaults("[floors]\nport1=1\n").empty());
}

// One file's bytes and the reading expected of them. The bytes are a std::string because some rows
// hold NULs, and refusals is only a count, so a row does not say which lines were refused.
struct ReadCase {
    const char* name;
    std::string bytes;
    bool ok;
    bool utf16;
    std::size_t refusals;
    std::vector<std::string> adjusted;  // "written->stored"
};

class ReadProfileFile : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadProfileFile, ChecksTheFileAndSaysWhatTheUnitStoresOtherwise) {
    ScratchDir dir;
    const ReadCase& row = GetParam();
    const ProfileFileReading reading = readProfileFile(dir.write("p.ini", row.bytes));
    // A file with refused lines, or one in UTF-16, still counts as read. The UTF-16 row has no
    // refusals either, yet ok() is false, so an empty refusal list alone does not mean the file is
    // usable.
    EXPECT_FALSE(reading.readError);
    EXPECT_EQ(reading.ok(), row.ok);
    EXPECT_EQ(reading.utf16, row.utf16);
    EXPECT_EQ(reading.refusals.size(), row.refusals);
    std::vector<std::string> adjusted;
    for (const AdjustedValue& value : reading.adjusted) adjusted.push_back(value.written + "->" + value.stored);
    EXPECT_EQ(adjusted, row.adjusted);
}

// Puts the byte order mark FF FE first, then each character as its low byte and a zero, so "["
// becomes 5B 00. This holds for ASCII input only.
std::string utf16le(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// Row names become part of the test names, so they must be unique and free of spaces. The NUL row
// passes its length, 9 + 8 + 4 = 21 bytes, because a string built from the bare literal would end
// at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadProfileFile,
    ::testing::Values(
        ReadCase{"Plain", "[settings]\nunlock1=15\n[floors]\nport1=3\n", true, false, 0, {}},
        // 17 s is kept as 15 s: said, so a read-back of 15 is not taken as "all equal".
        ReadCase{"UnlockTimeRounded", "[settings]\nunlock1=17\nunlock2=60\n", true, false, 0, {"17->15"}},
        ReadCase{"LeadingZerosAreTheSameValue", "[settings]\nunlock1=015\n", true, false, 0, {}},
        ReadCase{"OptionNumbersAreNotAdjusted", "[settings]\ndocking=2\n", true, false, 0, {}},
        ReadCase{"Utf16WithMark", utf16le("[floors]\nport1=3\n"), false, true, 0, {}},
        // NULs in text that is UTF-8 otherwise: read and checked line by line, as liftctl reads it.
        ReadCase{"NulInUtf8Text", std::string("[floors]\nport1=3\nx\0y\n", 21), false, false, 1, {}},
        ReadCase{"BadLines", "[floors]\nx\ny\nport1=3\n", false, false, 2, {}},
        ReadCase{"BadValue", "[floors]\nport1=12a\n", false, false, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A binary file is what liftctl says of it, neither UTF-8 nor GB18030 text, not UTF-16 for the
// NULs it holds.
TEST(ProfileFiles, ABinaryFileIsReadAsLiftctlReadsIt) {
    ScratchDir dir;
    // The start of a program file: NULs, and bytes no UTF-8 or GB18030 text has.
    const char bytes[] = "\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\xFF\xFF\x80\x81\0\0";
    // The explicit length keeps the embedded NULs, and the minus one leaves out the terminator the
    // compiler adds. The literal above is split after 7F because the E of "ELF" would otherwise be
    // read as another hex digit.
    const std::string binary(bytes, sizeof bytes - 1);
    const ProfileFileReading reading = readProfileFile(dir.write("a.out", binary));
    EXPECT_FALSE(reading.utf16);
    // Has to stop the test when no error is set, as the next lines dereference it.
    ASSERT_TRUE(reading.readError);
    EXPECT_EQ(reading.readError->code, ErrorCode::FileUndecodable);
    EXPECT_EQ(reading.readError->detail, "");
    const Result<IniDocument> byLiftctl = IniDocument::read(dir.file("a.out"));
    ASSERT_FALSE(byLiftctl);
    EXPECT_EQ(byLiftctl.error().code, reading.readError->code);
    EXPECT_EQ(byLiftctl.error().detail, reading.readError->detail);
}

TEST(ProfileFiles, ANameWithoutExtensionBecomesAProfile) {
    EXPECT_EQ(withProfileExtension("/home/t/unit"), "/home/t/unit.ini");
    EXPECT_EQ(withProfileExtension("/home/t/unit.ini"), "/home/t/unit.ini");
    EXPECT_EQ(withProfileExtension("/home/t/unit.txt"), "/home/t/unit.txt");
    // Only a dot in the last path component counts as an extension; the one in the folder t.d does
    // not.
    EXPECT_EQ(withProfileExtension("/home/t.d/unit"), "/home/t.d/unit.ini");
}

TEST(ProfileFiles, SaveRefusesTheProgramsOwnFilesAndFilesThatAreNoProfile) {
    ScratchDir dir;
    const std::string settings = dir.write("setting.ini", "[Setting]\nLanguage=English\n");
    const std::string languageDir = dir.path() + "/Language";
    dir.write("Language/English.ini", "[Setting]\nLanguage=English\n[String]\nIDD_MESSAGE7=x\n");
    // Building the rows already writes the files, so they all exist before the first check. The
    // two paths that are never written, Language/New.ini and new.ini, show that a target in the
    // language folder is refused even when it does not exist yet, while a new name elsewhere is
    // accepted. The "/./" row needs more than a comparison of path strings, and elsewhere/lang.ini
    // is recognized by its content alone.
    const struct {
        std::string path;
        SaveTargetProblem problem;
    } rows[] = {
        {settings, SaveTargetProblem::SettingsFile},
        {dir.path() + "/./setting.ini", SaveTargetProblem::SettingsFile},
        {languageDir + "/English.ini", SaveTargetProblem::LanguageFile},
        {languageDir + "/New.ini", SaveTargetProblem::LanguageFile},
        {dir.write("elsewhere/lang.ini", "[Setting]\nLanguage=Chinese\n[String]\nA=b\n"), SaveTargetProblem::LanguageFile},
        {dir.write("notes.ini", "[Notes]\nsomething=else\n"), SaveTargetProblem::NotProfile},
        {dir.write("text.ini", "just some text\n"), SaveTargetProblem::NotProfile},
        {dir.write("old.ini", "; a unit\n[settings]\ndocking=1\n[floors]\nport1=2\n"), SaveTargetProblem::None},
        {dir.write("empty.ini", ""), SaveTargetProblem::None},
        {dir.path() + "/new.ini", SaveTargetProblem::None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(saveTargetProblem(row.path, settings, languageDir), row.problem);
    }
}

TEST(ProfileFiles, RemembersTheFolderInTheSettingsFile) {
    ScratchDir dir;
    const std::string settings = dir.write("setting.ini", "[Setting]\nLanguage=English\n");
    // With no folder stored yet the answer is an empty string, not an error.
    EXPECT_EQ(rememberedProfileFolder(settings), "");
    ASSERT_TRUE(rememberProfileFolder(settings, "/home/t/Documents/Liftdesk"));
    EXPECT_EQ(rememberedProfileFolder(settings), "/home/t/Documents/Liftdesk");
}

}  // namespace
}  // namespace liftdesk
