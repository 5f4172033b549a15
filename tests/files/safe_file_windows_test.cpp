// The one read and save routine on Windows: what it takes, what it refuses, and that a save
// replaces a file whole without leaving a temporary file.
#include <windows.h>

#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "files/file_failure_text.h"
#include "files/safe_file.h"
#include "base/windows_text.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk {
namespace {

// Counts the direct entries of dir without going into subfolders. Names that start with a dot
// count too, so a temporary file left beside the saved one raises the result.
std::size_t entriesIn(const std::string& dir) {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) n += entry.path().empty() ? 0 : 1;
    return n;
}

// make prepares the scratch folder and returns the path to read. It is a plain function pointer,
// so the lambdas in the table cannot capture anything and get the folder as an argument.
struct ReadCase {
    const char* name;
    std::string (*make)(const test::ScratchDir&);
    std::optional<ErrorCode> expected;  // none: read whole
};

// COM1.ini is not created, yet the expected code is FileNotRegular and not FileMissing: the name
// alone decides. The Directory row uses the comma operator to create sub by writing a file into
// it, then returns the path of sub itself. The TooLarge row is one byte over the limit, the
// smallest size that must be refused.
const ReadCase kReads[] = {
    {"RegularFile", [](const test::ScratchDir& d) { return d.write("a.ini", "[A]\r\nk=v\r\n"); }, std::nullopt},
    {"Missing", [](const test::ScratchDir& d) { return d.file("none.ini"); }, ErrorCode::FileMissing},
    {"MissingFolder", [](const test::ScratchDir& d) { return d.file("no/such.ini"); }, ErrorCode::FileMissing},
    {"Directory", [](const test::ScratchDir& d) { return d.write("sub/.keep", ""), d.file("sub"); }, ErrorCode::FileNotRegular},
    {"NulDevice", [](const test::ScratchDir&) { return std::string("NUL"); }, ErrorCode::FileNotRegular},
    {"ComPortName", [](const test::ScratchDir& d) { return d.file("COM1.ini"); }, ErrorCode::FileNotRegular},
    {"TooLarge", [](const test::ScratchDir& d) { return d.write("big.ini", std::string(kMaxTextFileBytes + 1, 'x')); },
     ErrorCode::FileTooLarge},
};

class Reading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Reading, TakesOnlyAWholeRegularFile) {
    test::ScratchDir dir;
    const std::string path = GetParam().make(dir);
    const Result<std::string> read = readWholeFile(path);
    if (!GetParam().expected) {
        ASSERT_TRUE(read) << fileFailureText(read.error());
        EXPECT_EQ(read.value(), "[A]\r\nk=v\r\n");  // binary: the CR stays
    } else {
        // A fatal assertion, because error() is used right below and has a meaning just for a
        // failed read.
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().code, *GetParam().expected) << fileFailureText(read.error());
        EXPECT_EQ(read.error().subject, path);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Reading, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Reading, AMissingFileSaysSoInTheSystemsWords) {
    test::ScratchDir dir;
    const Result<std::string> read = readWholeFile(dir.file("none.ini"));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().code, ErrorCode::FileMissing);
    const std::string text = fileFailureText(read.error());
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
}

// The second save meets an existing file, so both the creating and the replacing path run. One
// entry at the end means unit.ini alone; a leftover temporary file would make it two.
TEST(Saving, CreatesAndReplacesWholeLeavingNoTemporaryFile) {
    test::ScratchDir dir;
    const std::string path = dir.file("unit.ini");
    ASSERT_TRUE(saveFile(path, "first\r\n").ok());
    ASSERT_TRUE(saveFile(path, "second\n").ok());
    EXPECT_EQ(test::readFile(path), "second\n");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(Saving, AUtf8NameReachesTheFileSystemAsThatName) {
    test::ScratchDir dir;
    const std::string name = "\xE7\xAB\xAF\xE5\x8F\xA3.ini";  // 端口.ini
    ASSERT_TRUE(saveFile(dir.file(name), "[A]\n").ok());
    const Result<std::string> read = readWholeFile(dir.file(name));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value(), "[A]\n");
    // Save and read could convert the name wrongly in the same way and still agree with each
    // other. This check goes to the file system with the widened name, past both routines.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(widen(dir.file(name)))));
}

TEST(Saving, RefusesADirectoryAndAMissingFolder) {
    test::ScratchDir dir;
    dir.write("sub/.keep", "");
    const Result<Done> directory = saveFile(dir.file("sub"), "x");
    ASSERT_FALSE(directory);
    EXPECT_EQ(directory.error().code, ErrorCode::FileNotRegular);
    EXPECT_EQ(directory.error().detail, kNotRegularDirectory);
    // The same path gives FileMissing when read, but FileWriteFailed when saved.
    const Result<Done> status = saveFile(dir.file("no/such.ini"), "x");
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, ErrorCode::FileWriteFailed);
    EXPECT_FALSE(fileFailureText(status.error()).empty());
}

// Putting a new file in place of one name would leave the other name on the old content, so a file
// with two links is refused and its text stays "old".
TEST(Saving, AHardLinkedFileIsRefusedAndStaysOneFile) {
    test::ScratchDir dir;
    const std::string path = dir.write("unit.ini", "old");
    if (!::CreateHardLinkW(widen(dir.file("other.ini")).c_str(), widen(path).c_str(), nullptr))
        GTEST_SKIP() << "this file system has no hard links";
    const Result<Done> status = saveFile(path, "new");
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, ErrorCode::FileHardLinked);
    EXPECT_EQ(status.error().links, 2u);
    EXPECT_EQ(test::readFile(path), "old");
}

// Reading NUL is refused as not regular, while saving to it succeeds.
TEST(Saving, TheNulDeviceIsWrittenThrough) {
    EXPECT_TRUE(saveFile("NUL", "discarded").ok());
}

TEST(Saving, ATemporaryFileOfAProcessThatIsGoneIsRemovedByTheNextSave) {
    test::ScratchDir dir;
    // Process ids are multiples of 4 on Windows; 3 is never one.
    dir.write(".unit.ini.liftdesk-tmp-3-0", "half");
    dir.write(".other.ini.liftdesk-tmp-3-0", "not ours");
    ASSERT_TRUE(saveFile(dir.file("unit.ini"), "whole").ok());
    EXPECT_FALSE(std::filesystem::exists(dir.file(".unit.ini.liftdesk-tmp-3-0")));
    EXPECT_TRUE(std::filesystem::exists(dir.file(".other.ini.liftdesk-tmp-3-0")));
}

}  // namespace
}  // namespace liftdesk
