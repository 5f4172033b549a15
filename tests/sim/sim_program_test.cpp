// liftdesk-sim as other programs use it: started with --link, waited for until "ready PATH",
// talked to through the link, stopped with a signal.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/scratch_dir.h"
#include "tests/support/pty_pair.h"
#include "tests/support/child_process.h"

namespace liftdesk {
namespace {

// Looks at the link itself and does not follow it. Once the unit has ended, its terminal is gone,
// and a link left behind would look absent to stat().
bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The parameter is the signal that stops the program.
class SimProgramStops : public ::testing::TestWithParam<int> {};

TEST_P(SimProgramStops, AfterServingAndRemovesTheLink) {
    test::ScratchDir dir;
    const std::string link = dir.file("ttyUnit");
    test::ChildProcess sim({LIFTDESK_SIM_PATH, "--link", link});
    ASSERT_EQ(sim.firstLine(), "ready " + link);
    {
        // The client lives in its own block, so its end of the terminal is closed before the
        // signal is sent.
        test::PtyClient client(link);
        ASSERT_TRUE(client.ok());
        EXPECT_EQ(client.exchange("82 01 16 DF F1 23 45 53"), "63 01 16 DF F1 23 45 D1");
        // Reads back what the exchange before it stored: the same F1 23 45 returns.
        EXPECT_EQ(client.exchange("82 02 16 8F FF FF FF A4"), "63 02 16 DF F1 23 45 D0");
    }
    // Status 0 means that the program caught the signal and exited by itself, instead of being
    // ended by it.
    EXPECT_EQ(sim.stop(GetParam()), 0);
    EXPECT_FALSE(exists(link));
    EXPECT_EQ(sim.err(), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, SimProgramStops, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "Term" : "Int"; });

TEST(SimProgram, KeepsItsStateAcrossARestart) {
    test::ScratchDir dir;
    const std::string link = dir.file("ttyUnit");
    const std::string state = dir.file("unit.ini");
    {
        // The first run lives in this block and is stopped before the second starts, since both
        // use the same link path and state file.
        test::ChildProcess sim({LIFTDESK_SIM_PATH, "--link", link, "--state", state});
        ASSERT_EQ(sim.firstLine(), "ready " + link);
        test::PtyClient client(link);
        EXPECT_EQ(client.exchange("82 0A 04 8F FF FF FF 9E"), "63 0A 04 8F FF FF FF 9E");
        EXPECT_EQ(client.exchange("82 0B 14 9F FF FF F7 B7"), "63 0B 14 9F FF FF F7 75");
        EXPECT_EQ(sim.stop(SIGTERM), 0);
    }
    test::ChildProcess sim({LIFTDESK_SIM_PATH, "--link", link, "--state", state});
    ASSERT_EQ(sim.firstLine(), "ready " + link);
    test::PtyClient client(link);
    // A fresh process answers with values the first run was given: 04 from its first exchange
    // here, and F7 from its second in the next line.
    EXPECT_EQ(client.exchange("82 0A 05 8F FF FF FF 9F"), "63 0A 05 8F FF FF 04 60");
    EXPECT_EQ(client.exchange("82 0C 14 8F FF FF FF AC"), "63 0C 14 9F FF FF F7 74");
    EXPECT_EQ(sim.stop(SIGTERM), 0);
}

TEST(SimProgram, VerboseLogsOnStandardError) {
    test::ScratchDir dir;
    const std::string link = dir.file("ttyUnit");
    test::ChildProcess sim({LIFTDESK_SIM_PATH, "--link", link, "--verbose"});
    ASSERT_EQ(sim.firstLine(), "ready " + link);
    {
        test::PtyClient client(link);
        EXPECT_EQ(client.exchange("82 05 FF 8F FF FF FF 90"), "63 05 FF 8F FF FF 0D 62");
    }
    EXPECT_EQ(sim.stop(SIGTERM), 0);
    // The whole text is compared, so an extra line would fail as well as a missing one.
    EXPECT_EQ(sim.err(),
              "<- 82 05 FF 8F FF FF FF 90  unlock time 1, query\n"
              "-> 63 05 FF 8F FF FF 0D 62  unlock time 1 is 13 (60 s)\n");
}

// A link named with an escape sequence and a newline is announced on one line, escaped, and
// serves as any other; a state file so named is logged escaped.
TEST(SimProgram, AnnouncesAnOddLinkNameEscaped) {
    test::ScratchDir dir;
    // The name holds a real escape character and a real newline; the expected announcement below
    // holds backslashes and letters in their place. Printed raw, the newline would cut the "ready"
    // line in two, and a program waiting for it would read half a path.
    const std::string link = dir.file("tty\x1b[2J\nUnit");
    test::ChildProcess sim({LIFTDESK_SIM_PATH, "--link", link});
    ASSERT_EQ(sim.firstLine(), "ready " + dir.file("tty\\x1b[2J\\nUnit"));
    {
        test::PtyClient client(link);
        ASSERT_TRUE(client.ok());
        EXPECT_EQ(client.exchange("82 05 FF 8F FF FF FF 90"), "63 05 FF 8F FF FF 0D 62");
    }
    EXPECT_EQ(sim.stop(SIGTERM), 0);

    // Its log names a state file the same way.
    const std::string state = dir.file("state\x1b]0;x\x07.ini");
    // 12a is not a valid floor. A bad value is no reason to refuse the start: the unit comes up,
    // keeps the default and says so on standard error.
    test::writeFile(state, "[Floors]\nPort3=12a\n");
    test::ChildProcess logged({LIFTDESK_SIM_PATH, "--link", dir.file("ttyOther"), "--state", state});
    ASSERT_EQ(logged.firstLine(), "ready " + dir.file("ttyOther"));
    EXPECT_EQ(logged.stop(SIGTERM), 0);
    EXPECT_EQ(logged.err(), "liftdesk-sim: " + dir.file("state\\x1b]0;x\\x07.ini") +
                                " holds invalid values; they keep their defaults\n");
}

// Above the limit of 4 MiB, which is 4,194,304 bytes.
constexpr off_t kHugeState = 6700000;

// A start that must fail, with a part of the message expected on standard error.
struct Refusal {
    const char* name;
    std::vector<std::string> args;  // "@" stands for a fresh directory
    const char* says;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class SimProgramRefuses : public ::testing::TestWithParam<Refusal> {};

// The same files are laid out for each row, whichever of them it uses, and the oversized file is
// checked after each one.
TEST_P(SimProgramRefuses, WithAMessageAndStatusTwo) {
    test::ScratchDir dir;
    test::writeFile(dir.file("taken"), "x");
    // Far over the size limit: read in part, it would be overwritten with the factory state.
    test::writeFile(dir.file("huge.ini"), "[Floors]\nPort3=123\n");
    // Here truncate() makes the file longer: the text stays at the front and zero bytes fill the
    // rest.
    ASSERT_EQ(truncate(dir.file("huge.ini").c_str(), kHugeState), 0);
    // A device through a link of our own, so that no build run as root can replace the system's.
    ASSERT_EQ(symlink("/dev/zero", dir.file("zero.ini").c_str()), 0);
    std::vector<std::string> args = GetParam().args;
    args.insert(args.begin(), LIFTDESK_SIM_PATH);
    // "@taken" becomes the file "taken" in this test's directory. "@missing/unit" points into a
    // directory that was not created, which is what its row needs.
    for (auto& a : args)
        if (a[0] == '@') a = dir.file(a.substr(1));
    test::ChildProcess sim(args);
    // No "ready" line may appear, since a program waiting for it would take the unit as started.
    EXPECT_EQ(sim.firstLine(), "");
    // No signal is sent: the program has to end by itself, with the status for a refused start.
    EXPECT_EQ(sim.stop(), 2);
    const std::string errors = sim.err();
    EXPECT_EQ(errors.rfind("liftdesk-sim: ", 0), 0u) << errors;
    EXPECT_NE(errors.find(GetParam().says), std::string::npos) << errors;
    struct stat huge {};
    EXPECT_EQ(stat(dir.file("huge.ini").c_str(), &huge), 0);
    // An unchanged size shows that the refused file was not rewritten from the part that could be
    // read.
    EXPECT_EQ(huge.st_size, kHugeState);
}

// The first three rows fail on the arguments themselves, the others on what the paths lead to once
// the arguments have been read.
INSTANTIATE_TEST_SUITE_P(
    BadStarts, SimProgramRefuses,
    ::testing::Values(Refusal{"NoArguments", {}, "--link PATH is required"},
                      Refusal{"UnknownOption", {"--link", "@unit", "--speed", "9600"}, "unknown option '--speed'"},
                      Refusal{"BadNumber", {"--link", "@unit", "--delay-ms", "soon"}, "--delay-ms needs a whole number"},
                      Refusal{"PathTaken", {"--link", "@taken"}, "taken: File exists"},
                      Refusal{"NoSuchDirectory", {"--link", "@missing/unit"}, "missing/unit: No such file or directory"},
                      Refusal{"StateNotWritable", {"--link", "@unit", "--state", "@missing/unit.ini"},
                              "cannot write"},
                      Refusal{"StateTooLarge", {"--link", "@unit", "--state", "@huge.ini"}, "is larger than 4 MiB"},
                      Refusal{"StateIsADevice", {"--link", "@unit", "--state", "@zero.ini"},
                              "zero.ini: is a device, not a regular file"},
                      // A name is shown escaped, as every program shows one.
                      Refusal{"OddNameEscaped", {"--link", "@unit", "--state", "@no\x1b[2J\ndir/unit.ini"},
                              "no\\x1b[2J\\ndir/unit.ini"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimProgram, HelpPrintsUsage) {
    test::ChildProcess sim({LIFTDESK_SIM_PATH, "--help"});
    // Help goes to standard output and ends with status 0, whereas a refusal leaves standard
    // output empty and ends with 2.
    EXPECT_EQ(sim.firstLine().rfind("Usage: liftdesk-sim --link PATH", 0), 0u);
    EXPECT_EQ(sim.stop(), 0);
}

}  // namespace
}  // namespace liftdesk
