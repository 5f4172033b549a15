// The one read and save routine on Windows: what it takes, what it refuses, and that a save
// replaces a file whole without leaving a temporary file.
#include <windows.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "i18n/safe_file.h"
#include "i18n/windows_text.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk {
namespace {

using Kind = FileStatus::Kind;

// Counts what lies directly in dir, without going into subfolders. The iterator leaves out "." and
// "..", so a folder holding one saved file gives 1, and a leftover temporary file beside it would
// make 2.
std::size_t entriesIn(const std::string& dir) {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) n += entry.path().empty() ? 0 : 1;
    return n;
}

// A row carries the recipe for its path, not the path itself: make runs inside the test, on that
// test's own scratch folder, so rows share no files. It is a plain function pointer, so the
// lambdas in the table cannot capture anything.
struct ReadCase {
    const char* name;
    std::string (*make)(const test::ScratchDir&);
    Kind expected;
};

// In the Directory row the comma operator drops the path of .keep and returns that of its folder.
// No row creates COM1.ini, yet Device is expected rather than Missing, so the name alone must
// decide. TooLarge is one byte over the limit, the smallest size to be refused.
const ReadCase kReads[] = {
    {"RegularFile", [](const test::ScratchDir& d) { return d.write("a.ini", "[A]\r\nk=v\r\n"); }, Kind::Ok},
    {"Missing", [](const test::ScratchDir& d) { return d.file("none.ini"); }, Kind::Missing},
    {"MissingFolder", [](const test::ScratchDir& d) { return d.file("no/such.ini"); }, Kind::Missing},
    {"Directory", [](const test::ScratchDir& d) { return d.write("sub/.keep", ""), d.file("sub"); }, Kind::Directory},
    {"NulDevice", [](const test::ScratchDir&) { return std::string("NUL"); }, Kind::Device},
    {"ComPortName", [](const test::ScratchDir& d) { return d.file("COM1.ini"); }, Kind::Device},
    {"TooLarge", [](const test::ScratchDir& d) { return d.write("big.ini", std::string(kMaxTextFileBytes + 1, 'x')); },
     Kind::TooLarge},
};

class Reading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Reading, TakesOnlyAWholeRegularFile) {
    test::ScratchDir dir;
    const std::string path = GetParam().make(dir);
    // Starts non-empty so that a refused read must clear it; a routine that left out untouched
    // would fail the last check.
    std::string out = "stale";
    const FileStatus status = readWholeFile(path, out);
    EXPECT_EQ(status.kind, GetParam().expected) << status.describe();
    // Just the RegularFile row expects Ok, so its bytes are repeated here. A second Ok row would
    // need the same contents.
    if (status.ok()) EXPECT_EQ(out, "[A]\r\nk=v\r\n");  // binary: the CR stays
    else EXPECT_TRUE(out.empty());
}

// Row names become test name suffixes, as in Files/Reading.TakesOnlyAWholeRegularFile/NulDevice,
// so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Files, Reading, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Reading, AMissingFileSaysSoInTheSystemsWords) {
    test::ScratchDir dir;
    std::string out;
    const FileStatus status = readWholeFile(dir.file("none.ini"), out);
    EXPECT_TRUE(status.missing());
    EXPECT_FALSE(status.describe().empty());
    // Windows system messages usually end in a line break, which must be gone from the
    // description.
    EXPECT_NE(status.describe().back(), '\n');
}

TEST(Saving, CreatesAndReplacesWholeLeavingNoTemporaryFile) {
    test::ScratchDir dir;
    const std::string path = dir.file("unit.ini");
    ASSERT_TRUE(saveFile(path, "first\r\n").ok());
    // The second save meets an existing file, so this one test covers both creating and replacing.
    ASSERT_TRUE(saveFile(path, "second\n").ok());
    EXPECT_EQ(test::readFile(path), "second\n");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(Saving, AUtf8NameReachesTheFileSystemAsThatName) {
    test::ScratchDir dir;
    // Two characters of three UTF-8 bytes each, written as escapes so that the name does not
    // depend on the compiler's source encoding.
    const std::string name = "\xE7\xAB\xAF\xE5\x8F\xA3.ini";  // 端口.ini
    ASSERT_TRUE(saveFile(dir.file(name), "[A]\n").ok());
    std::string out;
    EXPECT_TRUE(readWholeFile(dir.file(name), out).ok());
    EXPECT_EQ(out, "[A]\n");
    // Reading back through the same routines would also succeed if both garbled the name alike.
    // Looking it up by its wide name rules that out.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(widen(dir.file(name)))));
}

TEST(Saving, RefusesADirectoryAndAMissingFolder) {
    test::ScratchDir dir;
    dir.write("sub/.keep", "");
    EXPECT_EQ(saveFile(dir.file("sub"), "x").kind, Kind::Directory);
    const FileStatus status = saveFile(dir.file("no/such.ini"), "x");
    // Saving into a missing folder is a failed write, while reading the same path gives Missing.
    EXPECT_EQ(status.kind, Kind::WriteFailed);
    EXPECT_FALSE(status.describe().empty());
}

// Putting a new file in place of one name would leave the other name on the old contents, so the
// save must refuse and change nothing.
TEST(Saving, AHardLinkedFileIsRefusedAndStaysOneFile) {
    test::ScratchDir dir;
    const std::string path = dir.write("unit.ini", "old");
    // The new name comes first and the existing file second.
    if (!::CreateHardLinkW(widen(dir.file("other.ini")).c_str(), widen(path).c_str(), nullptr))
        GTEST_SKIP() << "this file system has no hard links";
    const FileStatus status = saveFile(path, "new");
    EXPECT_EQ(status.kind, Kind::HardLinked);
    EXPECT_EQ(status.links, 2u);
    EXPECT_EQ(test::readFile(path), "old");
}

// A device cannot be replaced by a finished temporary file, so the text has to go straight to it.
// Reading NUL, by contrast, is refused as Device.
TEST(Saving, TheNulDeviceIsWrittenThrough) {
    EXPECT_TRUE(saveFile("NUL", "discarded").ok());
}

TEST(Saving, ATemporaryFileOfAProcessThatIsGoneIsRemovedByTheNextSave) {
    test::ScratchDir dir;
    // Process ids are multiples of 4 on Windows; 3 is never one.
    dir.write(".unit.ini.liftdesk-tmp-3-0", "half");
    // Also carries the id of a process that cannot exist, but belongs to another target: the
    // clean-up must go by the name of the file being saved, not remove every stale temporary file
    // in the folder.
    dir.write(".other.ini.liftdesk-tmp-3-0", "not ours");
    ASSERT_TRUE(saveFile(dir.file("unit.ini"), "whole").ok());
    EXPECT_FALSE(std::filesystem::exists(dir.file(".unit.ini.liftdesk-tmp-3-0")));
    EXPECT_TRUE(std::filesystem::exists(dir.file(".other.ini.liftdesk-tmp-3-0")));
}

}  // namespace
}  // namespace liftdesk
