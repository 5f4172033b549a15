// The window program's command line: the port it types into the port box, --trace, and usage
// errors said on standard error with status 2 before any window opens.
#include <gtest/gtest.h>

#include "app/program_arguments.h"
#include "base/help_examples.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk::test {
namespace {

TEST(ProgramArguments, TakeOnePortATraceSwitchAndNothingElse) {
    struct Row {
        std::vector<std::string> args;
        std::string port;
        bool trace;
        std::string error;  // a part of the message; "" when none
    };
    const Row rows[] = {
        {{}, "", false, ""},
        {{"/dev/ttyUSB0"}, "/dev/ttyUSB0", false, ""},
        {{"--port", "tcp://10.0.0.5:4001"}, "tcp://10.0.0.5:4001", false, ""},
        {{"--port=COM3", "--trace"}, "COM3", true, ""},
        {{"--", "-odd name"}, "-odd name", false, ""},
        {{"--bogus"}, "", false, "liftdesk: unknown option '--bogus': see liftdesk --help"},
        {{"-x"}, "", false, "unknown option '-x'"},
        {{"--port"}, "", false, "--port needs a port"},
        {{"--port="}, "", false, "--port needs a port"},
        {{"/dev/ttyUSB0", "/dev/ttyUSB1"}, "", false, "one port only, not '/dev/ttyUSB1' as well"},
        {{"--port", "a", "b"}, "", false, "one port only"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        const ProgramArguments parsed = programArguments(row.args);
        if (row.error.empty()) {
            EXPECT_EQ(parsed.error, "");
            EXPECT_EQ(parsed.port, row.port);
            EXPECT_EQ(parsed.trace, row.trace);
        } else {
            EXPECT_NE(parsed.error.find(row.error), std::string::npos) << parsed.error;
        }
    }
}

// The program itself, offscreen, started from an empty folder with a home of its own.
class WindowProgram : public ::testing::Test {
protected:
    ProgramResult run(std::vector<std::string> args, bool exitAfterStart = false) {
        args.insert(args.begin(), LIFTDESK_PROGRAM_PATH);
        ProgramStart program(std::move(args), dir_.path());
        program.environment = {{"QT_QPA_PLATFORM", "offscreen"},
                               {"LIFTDESK_DEMO_PORT", "tcp://127.0.0.1:1"},
                               {"HOME", dir_.path()},
                               {"XDG_CONFIG_HOME", dir_.path() + "/config"}};
        if (exitAfterStart) program.environment["LIFTDESK_EXIT_AFTER_START"] = "1";
        return runProgram(program);
    }
    ScratchDir dir_;
};

TEST_F(WindowProgram, AUsageErrorIsSaidOnStandardErrorWithStatusTwo) {
    const ProgramResult result = run({"--bogus"});
    EXPECT_EQ(result.status, 2) << result.describe();
    EXPECT_EQ(result.out, "");
    // The toolkit may warn first (about its runtime folder, say): ours is the last line.
    const std::string said = "liftdesk: unknown option '--bogus': see liftdesk --help\n";
    ASSERT_GE(result.err.size(), said.size()) << result.err;
    EXPECT_EQ(result.err.substr(result.err.size() - said.size()), said);
}

// Through the start-up report (a test hook that prints the window as it opened): the port given
// is in the port box, ahead of the demo's, and without --trace the report is all that reaches
// standard output.
TEST_F(WindowProgram, APortGivenIsTypedIntoThePortBoxAndTracesWaitForTrace) {
    const ProgramResult plain = run({"/dev/ttyUSB7"}, true);
    ASSERT_EQ(plain.status, 0) << plain.describe();
    EXPECT_NE(plain.out.find("\n1003=/dev/ttyUSB7\n"), std::string::npos) << plain.out;
    EXPECT_EQ(plain.out.find("szCurPath"), std::string::npos) << plain.out;

    const ProgramResult traced = run({"--trace", "--port", "tcp://127.0.0.1:4001"}, true);
    ASSERT_EQ(traced.status, 0) << traced.describe();
    EXPECT_NE(traced.out.find("\n1003=tcp://127.0.0.1:4001\n"), std::string::npos) << traced.out;
    EXPECT_EQ(traced.out.rfind("szCurPath=", 0), 0u) << traced.out;
}

// On Windows the window's help names COM ports, %APPDATA% and backslashes, and no Linux group.
TEST(ProgramHelp, OnWindowsShowsWindowsExamples) {
    const std::string text = windowsHelpText(programHelp());
    for (const char* linuxOnly : {"/dev/", "dialout", "usermod", "XDG", "~/", "/usr/"})
        EXPECT_EQ(text.find(linuxOnly), std::string::npos) << linuxOnly;
    EXPECT_NE(text.find("  liftdesk COM3\n"), std::string::npos);
    EXPECT_NE(text.find("%APPDATA%\\Liftdesk\\setting.ini"), std::string::npos);
}

}  // namespace
}  // namespace liftdesk::test
