/*
 * Checks that saving an ini file replaces it whole or leaves it alone, both through saveAtomic and
 * through the helpers that read or write a single value by path. A test sets up a scratch
 * directory, saves, and compares the file's bytes and often the directory listing, where a
 * leftover temporary file would show. Failures are provoked with real permissions and size limits.
 * Code that needs another user or a file-size limit runs in a child process, because those changes
 * would outlast the test in this one; the parent then inspects what is left on disk.
 */
#include <csignal>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/run_in_child.h"
#include "files/ini_file.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk {
namespace {

using test::ChildOutcome;
using test::readFile;
using test::ScratchDir;

// Names come in the order readdir gives, which is enough as long as the expected list has one
// name. A directory that cannot be opened yields an empty list.
std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Skips the calling test when the child could not be made to meet the permission it needs.
#define SKIP_IF_PERMISSIONS_UNTESTABLE(outcome)                                                  \
    if ((outcome) == ChildOutcome::CannotDropPrivileges || (outcome) == ChildOutcome::PermissionsNotEnforced) \
    GTEST_SKIP() << "read-only directory cannot be simulated: " << test::describe(outcome)

TEST(IniSave, SaveAtomicCreatesAndReplacesLeavingNoTemporaryFile) {
    ScratchDir dir;
    const std::string path = dir.file("setting.ini");
    IniDocument doc = IniDocument::parse("[Setting]\nLanguage=English\n");
    ASSERT_TRUE(doc.saveAtomic(path));
    EXPECT_EQ(readFile(path), "[Setting]\nLanguage=English\n");

    // A replacement file starts with a mode of its own, so the save has to carry 0640 over.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    doc.set("Setting", "Language", "Chinese");
    ASSERT_TRUE(doc.saveAtomic(path));
    EXPECT_EQ(readFile(path), "[Setting]\nLanguage=Chinese\n");
    EXPECT_EQ(modeOf(path), 0640u) << "the replaced file keeps its permissions";
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"setting.ini"});
}

TEST(IniSave, SaveIntoMissingDirectoryFails) {
    ScratchDir dir;
    EXPECT_FALSE(IniDocument::parse("[A]\nk=v\n").saveAtomic(dir.file("no/such/dir/setting.ini")));
}

TEST(IniSave, WriteProfileStringCreatesTheFileWhenMissing) {
    ScratchDir dir;
    const std::string path = dir.file("setting.ini");
    ASSERT_TRUE(writeProfileString(path, "Setting", "Language", "English"));
    EXPECT_EQ(readFile(path), "[Setting]\nLanguage=English\n");
    EXPECT_EQ(readProfileString(path, "setting", "LANGUAGE"), "English");
    EXPECT_EQ(readProfileString(dir.file("missing.ini"), "Setting", "Language", "dflt"), "dflt");
}

TEST(IniSave, WriteProfileStringKeepsEveryOtherLineByteForByte) {
    ScratchDir dir;
    const std::string before =
        "\xEF\xBB\xBF; Liftdesk\r\n[Setting]\r\nLanguage = English\r\n\r\n"
        "[String]\r\n  English_Chinese=Chinese  \r\n; note\r\n\xE4\xB8\xAD\xE6\x96\x87=Chinese\r\n";
    const std::string path = dir.write("setting.ini", before);
    ASSERT_TRUE(writeProfileString(path, "SETTING", "language", "Chinese"));
    std::string expected = before;
    // 7 is the length of English alone, so the line end and the blank line found with it stay in
    // place.
    expected.replace(expected.find("English\r\n\r\n"), 7, "Chinese");
    EXPECT_EQ(readFile(path), expected);

    ASSERT_TRUE(writeProfileString(path, "String", "Chinese_Chinese", "\xE4\xB8\xAD\xE6\x96\x87"));
    expected += "Chinese_Chinese=\xE4\xB8\xAD\xE6\x96\x87\r\n";
    EXPECT_EQ(readFile(path), expected);
}

TEST(IniSave, ReadOnlyDirectoryLeavesTheOldFileAndReportsFailure) {
    ScratchDir dir;
    const std::string path = dir.write("setting.ini", "[Setting]\nLanguage=English\n");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // Without write permission on the directory no temporary file can be made in it, while 0644 on
    // the file lets the other user read the old value.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    const ChildOutcome outcome = test::runUnprivileged(dir.path(), [&] {
        // This call has to read the file, find the value equal and return true without writing.
        // The next two need a new file in the directory and must report failure.
        const bool unchangedValueNeedsNoWrite = writeProfileString(path, "Setting", "Language", "English");
        const bool changeRefused = !writeProfileString(path, "Setting", "Language", "Chinese");
        const bool newFileRefused = !writeProfileString(dir.file("other.ini"), "A", "k", "v");
        return unchangedValueNeedsNoWrite && changeRefused && newFileRefused;
    });
    ::chmod(dir.path().c_str(), 0755);
    // The macro can return from the test, so the directory's mode is restored before it.
    SKIP_IF_PERMISSIONS_UNTESTABLE(outcome);
    EXPECT_EQ(outcome, ChildOutcome::Passed) << test::describe(outcome);
    EXPECT_EQ(readFile(path), "[Setting]\nLanguage=English\n");
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"setting.ini"});
}

TEST(IniSave, UnreadableExistingFileIsNotOverwritten) {
    ScratchDir dir;
    const std::string path = dir.write("setting.ini", "[Setting]\nLanguage=English\n[String]\nEnglish=English\n");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    // The directory is open to everyone, so a new file could be renamed over the unreadable one.
    // Refusing to write is then what saves [String], which would be lost if the failed read passed
    // for an empty file. The probe directory takes the read-only role that this directory cannot.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string readOnlyProbe = dir.path() + "/probe";
    ASSERT_EQ(::mkdir(readOnlyProbe.c_str(), 0555), 0);
    const ChildOutcome outcome = test::runUnprivileged(readOnlyProbe, [&] {
        return !writeProfileString(path, "Setting", "Language", "Chinese");
    });
    ::chmod(dir.path().c_str(), 0700);
    SKIP_IF_PERMISSIONS_UNTESTABLE(outcome);
    EXPECT_EQ(outcome, ChildOutcome::Passed) << test::describe(outcome);
    EXPECT_EQ(readFile(path), "[Setting]\nLanguage=English\n[String]\nEnglish=English\n");
}

TEST(IniSave, FullDiskLeavesTheOldFileWhole) {
    // A file-size limit makes the write fail part-way, as a full disk would.
    ScratchDir dir;
    const std::string old = "[S]\nk=old\n";
    const std::string path = dir.write("setting.ini", old);
    IniDocument doc = IniDocument::parse(old);
    doc.set("S", "k", std::string(4096, 'x'));
    const ChildOutcome outcome = test::runInChild([&] {
        // Going over the limit raises SIGXFSZ, which by default ends the process; ignored, it lets
        // the write fail with an error that saveAtomic can report. The 4096-byte value is well
        // over the 64 bytes allowed. Status 2 marks a limit that could not be set, apart from 1
        // for a save that claimed success.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        return doc.saveAtomic(path) ? 1 : 0;
    });
    EXPECT_EQ(outcome, ChildOutcome::Passed) << "saveAtomic must report the failed write";
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"setting.ini"}) << "temporary file removed";
}

TEST(IniSave, AFileOverTheSizeLimitReadsAsEmptyAndIsNeverRewritten) {
    ScratchDir dir;
    struct Case {
        std::size_t size;
        bool readable;
    };
    // A file of exactly the limit is still accepted and one byte more is refused, for reading and
    // writing alike.
    for (const Case c : {Case{kMaxIniFileBytes, true}, Case{kMaxIniFileBytes + 1, false}}) {
        SCOPED_TRACE(c.size);
        // The settings first, then zero bytes up to the size (sparse, so nothing is written).
        const std::string path = dir.write("setting.ini", "[Setting]\nLanguage=English\n");
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.size)), 0);
        EXPECT_EQ(readProfileString(path, "Setting", "Language", "none"), c.readable ? "English" : "none");
        EXPECT_EQ(writeProfileString(path, "Setting", "Language", "Chinese"), c.readable);
        // Both texts are 27 bytes, 10 for the header line and 17 for the entry, so this compares
        // the settings and skips the zero bytes.
        EXPECT_EQ(readFile(path).substr(0, 27), c.readable ? "[Setting]\nLanguage=Chinese\n" : "[Setting]\nLanguage=English\n");
        EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"setting.ini"});
    }
}

}  // namespace
}  // namespace liftdesk
