// Reading and saving whole files: what stands at the path is never hung on, never destroyed, and
// every refusal or failure says why.
#include <csignal>
#include <optional>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "files/file_failure_text.h"
#include "tests/support/run_in_child.h"
#include "files/ini_file.h"
#include "files/safe_file.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk {
namespace {

using test::ChildOutcome;
using test::readFile;
using test::ScratchDir;

// True when `result` succeeded and none was expected, or failed with `code`, naming `path`, in the
// words `says`.
template <typename T>
bool outcomeIs(const Result<T>& result, std::optional<ErrorCode> code, const std::string& path, const std::string& says) {
    if (!code) return result.ok();
    // The error is read after success has been ruled out, and its subject must be the path the
    // caller gave, also when that path is a link to the file at fault.
    return !result.ok() && result.error().code == *code && result.error().subject == path &&
           fileFailureText(result.error()) == says;
}

constexpr unsigned kHangLimitSeconds = 30;  // far beyond any read or save of a small file

std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
    }
    // Sorting makes lists of several names comparable; names with a leading dot, such as temporary
    // files, come before those that start with a letter.
    std::sort(names.begin(), names.end());
    return names;
}

mode_t typeOf(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a link replaced by a regular file shows up here; 0 means
    // that nothing could be examined at the path.
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

std::string linkTarget(const std::string& path) {
    char buffer[4096];
    // readlink adds no terminating zero, so the string is built from the count it returns; a path
    // that is no link gives an empty string.
    const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
    return n < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(n));
}

// Runs `body` in a child that an alarm ends when it hangs; the child reports through its status.
ChildOutcome withoutHanging(const std::function<bool()>& body) {
    // An alarm left at its default action ends the process, so a body that hangs comes back as an
    // outcome other than Passed instead of blocking the whole run. The time limit holds for the
    // child alone.
    return test::runInChild([&] {
        ::alarm(kHangLimitSeconds);
        return body() ? 0 : 1;
    });
}

// --- Reading ---------------------------------------------------------------------------------

struct ReadCase {
    // Becomes part of the test's name, where GoogleTest takes letters, digits and underscores.
    const char* name;
    std::string (*prepare)(const ScratchDir& dir);  // returns the path to read
    std::optional<ErrorCode> code;  // none: read whole
    const char* says;
};

// A path through a regular file, such as file/a.ini, counts as missing just like an absent name,
// though the system's words differ. /dev/zero never reaches an end, so the kind of file has to be
// checked before reading. The rows at the limit and one byte over it pin down which side is
// allowed.
const ReadCase kReads[] = {
    {"RegularFile", [](const ScratchDir& d) { return d.write("a.ini", "[A]\nk=v\n"); }, std::nullopt, ""},
    {"Missing", [](const ScratchDir& d) { return d.file("none.ini"); }, ErrorCode::FileMissing, "No such file or directory"},
    {"MissingDirectory", [](const ScratchDir& d) { return d.write("file", "x") + "/a.ini"; }, ErrorCode::FileMissing, "Not a directory"},
    {"Directory", [](const ScratchDir& d) { return d.path(); }, ErrorCode::FileNotRegular, "is a directory"},
    {"Fifo",
     [](const ScratchDir& d) {
         // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
         const std::string path = d.file("p.ini");
         ::mkfifo(path.c_str(), 0600);
         return path;
     },
     ErrorCode::FileNotRegular, "is a FIFO, not a regular file"},
    {"Device", [](const ScratchDir&) { return std::string("/dev/zero"); }, ErrorCode::FileNotRegular, "is a device, not a regular file"},
    {"AtTheLimit",
     [](const ScratchDir& d) {
         const std::string path = d.write("big.ini", "[A]\n");
         (void)::truncate(path.c_str(), static_cast<off_t>(kMaxTextFileBytes));
         return path;
     },
     std::nullopt, ""},
    {"OverTheLimit",
     [](const ScratchDir& d) {
         const std::string path = d.write("big.ini", "[A]\n");
         (void)::truncate(path.c_str(), static_cast<off_t>(kMaxTextFileBytes) + 1);
         return path;
     },
     ErrorCode::FileTooLarge, "is larger than 4 MiB"},
    {"LinkToAFile",
     [](const ScratchDir& d) {
         const std::string path = d.file("link.ini");
         (void)::symlink(d.write("a.ini", "[A]\nk=v\n").c_str(), path.c_str());
         return path;
     },
     std::nullopt, ""},
};

class Reading : public ::testing::TestWithParam<ReadCase> {};

// The file is prepared in the parent and read in the child, where a wait would be cut off. A
// failed comparison reaches the parent as a mere status, so the case name in the test's name tells
// which row it was.
TEST_P(Reading, TakesOnlyAWholeRegularFileAndSaysWhyNot) {
    ScratchDir dir;
    const std::string path = GetParam().prepare(dir);
    const ChildOutcome outcome = withoutHanging([&] {
        return outcomeIs(readWholeFile(path), GetParam().code, path, GetParam().says);
    });
    EXPECT_EQ(outcome, ChildOutcome::Passed) << test::describe(outcome);
}

INSTANTIATE_TEST_SUITE_P(Files, Reading, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Reading, AFileTheUserMayNotReadSaysPermissionDenied) {
    ScratchDir dir;
    const std::string path = dir.write("locked.ini", "[A]\n");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    // Others must be able to search the directory, or the failure would come from there and not
    // from the file's own mode.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const ChildOutcome outcome = test::runUnprivileged("/", [&] {
        return outcomeIs(readWholeFile(path), ErrorCode::FileUnreadable, path, "is not readable: Permission denied");
    });
    if (outcome == ChildOutcome::CannotDropPrivileges || outcome == ChildOutcome::PermissionsNotEnforced)
        GTEST_SKIP() << test::describe(outcome);
    EXPECT_EQ(outcome, ChildOutcome::Passed);
}

TEST(Reading, TextThatIsNeitherUtf8NorGb18030IsRefusedAsAnIniDocument) {
    ScratchDir dir;
    struct Case {
        std::string bytes;
        bool decodable;
    };
    // FF cannot begin a character in UTF-8 or GB18030, and a lone 80 is no lead byte in either.
    // Valid GB18030 is accepted, so not being UTF-8 is no reason by itself to refuse.
    const Case cases[] = {
        {"[A]\nk=\xE4\xB8\xAD\n", true},               // UTF-8
        {"\xEF\xBB\xBF[A]\nk=v\n", true},              // UTF-8 with its mark
        {"[A]\nk=\xD6\xD0\xCE\xC4\n", true},           // GB18030
        {"[A]\nk=\xFF\xFE\x01\n", false},              // no text at all
        {"[A]\nk=\x80\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string path = dir.write("t.ini", c.bytes);
        const Result<IniDocument> read = IniDocument::read(path);
        EXPECT_TRUE(outcomeIs(read, c.decodable ? std::nullopt : std::optional(ErrorCode::FileUndecodable), path,
                              "is neither UTF-8 nor GB18030 text"));
        if (read) {
            EXPECT_EQ(read.value().sections().size(), 1u);
        }
    }
}

TEST(Reading, AnUndecodableSettingsFileIsNeverRewritten) {
    ScratchDir dir;
    const std::string old = "[Setting]\nLanguage=English\n\xFF\xFF\x80\n";
    const std::string path = dir.write("setting.ini", old);
    // writeProfileString has to read before it can change a line, so a file that cannot be decoded
    // stops it, although the [Setting] part looks readable. This keeps the last line's bytes from
    // being altered or dropped by a rewrite.
    EXPECT_FALSE(writeProfileString(path, "Setting", "Language", "Chinese"));
    EXPECT_EQ(readFile(path), old);
}

TEST(Reading, AFifoAsSettingsFileIsNeitherWaitedOnNorReplaced) {
    ScratchDir dir;
    const std::string path = dir.file("setting.ini");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const ChildOutcome outcome = withoutHanging([&] {
        // Reading falls back to the default and writing reports failure. A replacement by rename
        // would have turned the FIFO into a regular file, which the type check below would catch.
        return readProfileString(path, "Setting", "Language", "none") == "none" &&
               !writeProfileString(path, "Setting", "Language", "Chinese");
    });
    EXPECT_EQ(outcome, ChildOutcome::Passed) << test::describe(outcome);
    EXPECT_EQ(typeOf(path), static_cast<mode_t>(S_IFIFO));
}

// --- Saving ----------------------------------------------------------------------------------

TEST(Saving, ASymbolicLinkIsFollowedAndStays) {
    ScratchDir dir;
    ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0755), 0);
    const std::string target = dir.write("real/unit.ini", "old\n");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // A chain: an absolute link to a relative one, which is read from the link's own folder.
    ASSERT_EQ(::symlink("real/unit.ini", dir.file("relative.ini").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("relative.ini").c_str(), dir.file("unit.ini").c_str()), 0);

    // The save has to resolve unit.ini to relative.ini and that to real/unit.ini. Replacing the
    // path as given would put a regular file where the first link stands and leave the target old.
    const Result<Done> status = saveFile(dir.file("unit.ini"), "new\n");
    ASSERT_TRUE(status.ok()) << fileFailureText(status.error());
    EXPECT_EQ(readFile(target), "new\n");
    EXPECT_EQ(typeOf(dir.file("unit.ini")), static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(linkTarget(dir.file("relative.ini")), "real/unit.ini");
    struct stat st {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entriesOf(dir.file("real")), std::vector<std::string>{"unit.ini"});
}

TEST(Saving, ALinkToNothingCreatesItsTarget) {
    ScratchDir dir;
    // The link's target does not exist yet and is relative, so made.ini has to appear beside the
    // link.
    ASSERT_EQ(::symlink("made.ini", dir.file("unit.ini").c_str()), 0);
    ASSERT_TRUE(saveFile(dir.file("unit.ini"), "new\n").ok());
    EXPECT_EQ(readFile(dir.file("made.ini")), "new\n");
    EXPECT_EQ(typeOf(dir.file("unit.ini")), static_cast<mode_t>(S_IFLNK));
}

TEST(Saving, AHardLinkedFileIsRefusedAndStaysOneFile) {
    ScratchDir dir;
    const std::string path = dir.write("unit.ini", "old\n");
    ASSERT_EQ(::link(path.c_str(), dir.file("other.ini").c_str()), 0);
    // Renaming a new file over unit.ini would give it an inode of its own and leave other.ini with
    // the old text. The equal inode numbers below show that both names still mean one file.
    EXPECT_TRUE(outcomeIs(saveFile(path, "new\n"), ErrorCode::FileHardLinked, path,
                          "has 2 hard links, which replacing it would split: left as it is"));
    EXPECT_EQ(readFile(path), "old\n");
    struct stat a {}, b {};
    ::stat(path.c_str(), &a);
    ::stat(dir.file("other.ini").c_str(), &b);
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"other.ini", "unit.ini"}));
}

TEST(Saving, ADirectoryIsRefused) {
    ScratchDir dir;
    ASSERT_EQ(::mkdir(dir.file("unit.ini").c_str(), 0755), 0);
    EXPECT_TRUE(outcomeIs(saveFile(dir.file("unit.ini"), "new\n"), ErrorCode::FileNotRegular, dir.file("unit.ini"),
                          "is a directory"));
    EXPECT_EQ(typeOf(dir.file("unit.ini")), static_cast<mode_t>(S_IFDIR));
}

TEST(Saving, DevicesAreWrittenThroughAndStayDevices) {
    ScratchDir dir;
    ASSERT_EQ(::symlink("/dev/null", dir.file("null.ini").c_str()), 0);
    // /dev/full fails each write with no space left, which gives a write error without filling a
    // disk. The error must name the link that was asked for, not the device behind it.
    ASSERT_EQ(::symlink("/dev/full", dir.file("full.ini").c_str()), 0);

    EXPECT_TRUE(saveFile(dir.file("null.ini"), "new\n").ok());
    EXPECT_TRUE(outcomeIs(saveFile(dir.file("full.ini"), "new\n"), ErrorCode::FileWriteFailed, dir.file("full.ini"),
                          "No space left on device"));
    for (const char* link : {"null.ini", "full.ini"}) EXPECT_EQ(typeOf(dir.file(link)), static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(typeOf("/dev/null"), static_cast<mode_t>(S_IFCHR));
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"full.ini", "null.ini"}));

    // A device node of one's own, where the system lets us make one.
    if (::mknod(dir.file("node").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        EXPECT_TRUE(saveFile(dir.file("node"), "new\n").ok());
        EXPECT_EQ(typeOf(dir.file("node")), static_cast<mode_t>(S_IFCHR));
    }
}

TEST(Saving, AFifoGetsTheBytesWhenReadAndIsNeverWaitedOn) {
    ScratchDir dir;
    const std::string path = dir.file("unit.ini");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);

    // With no reader, a blocking open for writing would wait, hence the child and its alarm. The
    // save has to give up at once and name the reason.
    const ChildOutcome unread = withoutHanging([&] {
        return outcomeIs(saveFile(path, "new\n"), ErrorCode::FileNotRegular, path, "is a FIFO that no process reads");
    });
    EXPECT_EQ(unread, ChildOutcome::Passed) << test::describe(unread);

    // A non-blocking open for reading succeeds without a writer, so this process can hold the
    // reading end itself; the four bytes wait in the pipe until they are read below.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(saveFile(path, "new\n").ok());
    char buffer[16] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer), "new\n");
    ::close(reader);
    EXPECT_EQ(typeOf(path), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"unit.ini"});
}

TEST(Saving, AFailedWriteSaysWhyAndLeavesNoTemporaryFile) {
    ScratchDir dir;
    const std::string path = dir.write("unit.ini", "old\n");
    const ChildOutcome outcome = test::runInChild([&] {
        // With the signal ignored, writing 14 bytes against a limit of 2 fails with File too large
        // instead of ending the child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{2, 2};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        return outcomeIs(saveFile(path, "a longer text\n"), ErrorCode::FileWriteFailed, path, "File too large") ? 0 : 1;
    });
    EXPECT_EQ(outcome, ChildOutcome::Passed) << test::describe(outcome);
    EXPECT_EQ(readFile(path), "old\n");
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"unit.ini"});
}

TEST(Saving, ATemporaryFileLeftByAKilledSaveIsRecognisedAndRemovedByTheNextSave) {
    ScratchDir dir;
    const std::string path = dir.write("unit.ini", "old\n");
    // Killed by SIGXFSZ half-way through: nothing can clean up then.
    const ChildOutcome killed = test::runInChild([&] {
        const rlimit limit{2, 2};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        return saveFile(path, "a longer text\n").ok() ? 0 : 1;
    });
    ASSERT_EQ(killed, ChildOutcome::Crashed);
    EXPECT_EQ(readFile(path), "old\n");
    const std::vector<std::string> left = entriesOf(dir.path());
    // The old file and one leftover; the leading dot sorts the leftover first.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].rfind(".unit.ini.liftdesk-tmp-", 0), 0u) << left[0];

    // One of a live process may be a save under way, and stays; so do other files' leftovers.
    const std::string live = ".unit.ini.liftdesk-tmp-" + std::to_string(::getppid()) + "-0";
    // The first number in a leftover's name is a process id. The parent of this test is running,
    // so live stays; 999999999 is above the highest id Linux gives out, so what keeps this one is
    // the other file's name.
    const std::string otherFile = ".other.ini.liftdesk-tmp-999999999-0";
    dir.write(live, "");
    dir.write(otherFile, "");

    ASSERT_TRUE(saveFile(path, "new\n").ok());
    EXPECT_EQ(readFile(path), "new\n");
    // The killed child's file is gone, since its process no longer runs.
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{otherFile, live, "unit.ini"}));
}

TEST(Saving, ReasonsForFailuresToCreate) {
    ScratchDir dir;
    // The folder that would hold the new file is not there and is not created; the error names the
    // path asked for.
    EXPECT_TRUE(outcomeIs(saveFile(dir.file("no/such/dir/unit.ini"), "new\n"), ErrorCode::FileWriteFailed,
                          dir.file("no/such/dir/unit.ini"), "No such file or directory"));
}

}  // namespace
}  // namespace liftdesk
