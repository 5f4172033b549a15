// The command line: what each accepted line asks for, and that every refused one says what is allowed.

#include <gtest/gtest.h>

#include <algorithm>

#include "cli/command_line.h"

namespace liftdesk {
namespace {

using Args = std::vector<std::string>;
using Verb = CliCommand::Verb;

// Hands argument lists to parseCommandLine and checks what comes back: the outcome first, then the
// command, the options, the help topic or the error text that belongs to it. The second argument
// plays the part of the device from the environment, so passing a path, null or an empty string
// decides whether a device command has a port to fall back on. The tests are mostly tables walked
// by a loop, with the arguments put in the trace so that a failing row can be told from its
// neighbours. Nothing here opens a device.
struct Accepted {
    Args args;
    Verb verb;
    std::string label;  // operationLabel of the command's operation, when it has one
};

// The label is compared as well as the verb because it shows how the arguments were understood. A
// number and a name for the same choice end in one label: "set docking 2" reads back as
// analog-protocol.
TEST(CommandLine, AcceptedLinesNameTheirOperation) {
    // Floors are kept as typed digits, so 00007 does not shrink to 7. Unlock times are whole steps
    // of 5 seconds: 17 / 5 gives 3 steps, which reads back as 15.
    const Accepted rows[] = {
        {{"get", "floor", "12"}, Verb::Operation, "get floor 12"},
        {{"set", "floor", "3", "123"}, Verb::Operation, "set floor 3 123"},
        {{"set", "floor", "16", "00007"}, Verb::Operation, "set floor 16 00007"},
        {{"delete", "floor", "1"}, Verb::Operation, "delete floor 1"},
        {{"get", "ext", "16", "16"}, Verb::Operation, "get ext 16 16"},
        {{"set", "ext", "2", "5", "7"}, Verb::Operation, "set ext 2 5 7"},
        {{"delete", "ext", "1", "1"}, Verb::Operation, "delete ext 1 1"},
        {{"get", "docking"}, Verb::Operation, "get docking"},
        {{"set", "docking", "2"}, Verb::Operation, "set docking analog-protocol"},
        {{"set", "docking", "Digital-Dry-Contact"}, Verb::Operation, "set docking digital-dry-contact"},
        {{"set", "system", "digital"}, Verb::Operation, "set system digital"},
        {{"set", "card", "1"}, Verb::Operation, "set card manual"},
        {{"set", "unlock1", "15"}, Verb::Operation, "set unlock1 15"},
        {{"set", "unlock1", "17"}, Verb::Operation, "set unlock1 15"},  // the unit keeps seconds / 5
        {{"set", "unlock2", "1200"}, Verb::Operation, "set unlock2 1200"},
        {{"set", "call", "3"}, Verb::Operation, "set call up-down"},
        {{"set", "function", "ext-setting"}, Verb::Operation, "set function ext-setting"},
        {{"delete-all", "--yes"}, Verb::Operation, "delete-all"},
        {{"--yes", "delete-all"}, Verb::Operation, "delete-all"},
        {{"encode", "get", "floor", "12"}, Verb::Encode, "get floor 12"},
        {{"encode", "delete-all"}, Verb::Encode, "delete-all"},  // nothing is sent: no confirmation
        {{"dump"}, Verb::Dump, ""},
        {{"dump", "unit.ini"}, Verb::Dump, ""},
        {{"apply", "unit.ini"}, Verb::Apply, ""},
        {{"apply", "--yes", "unit.ini"}, Verb::Apply, ""},
        {{"monitor"}, Verb::Monitor, ""},
        {{"decode", "82", "02", "12", "8F"}, Verb::Decode, ""},
        {{"--", "get", "floor", "9"}, Verb::Operation, "get floor 9"},
        {{"site", "status", "tower.ini"}, Verb::Site, ""},
        {{"site", "dump", "tower.ini", "backup"}, Verb::Site, ""},
        {{"site", "report", "tower.ini", "-o", "r.html"}, Verb::Site, ""},
        {{"--format=csv", "site", "report", "tower.ini", "-o", "r.txt"}, Verb::Site, ""},
    };
    for (const Accepted& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        // A device is supplied for the whole table, so a row that talks to the unit cannot be
        // refused for want of a port.
        const CommandLine line = parseCommandLine(row.args, "/dev/ttyENV");
        // Fatal on purpose of order: the command means something after Outcome::Run alone, so the
        // first refused row ends the test with its error text.
        ASSERT_EQ(line.outcome, CommandLine::Outcome::Run) << line.error;
        EXPECT_EQ(line.command.verb, row.verb);
        // The flag has to mirror the presence of --yes wherever it stands in the line. That also
        // pins "encode delete-all", which runs with the flag still false.
        EXPECT_EQ(line.command.confirmed, std::find(row.args.begin(), row.args.end(), "--yes") != row.args.end());
        // An empty label marks a row whose verb carries no operation, such as dump or monitor; op
        // is not looked at there.
        if (!row.label.empty()) {
            EXPECT_EQ(operationLabel(line.command.op), row.label);
        }
    }
}

// Names and numbers typed by the user are not always the parameter itself. Docking and call count
// from 1 on the command line and from 0 in the parameter, so docking 1 becomes 0 and up-down,
// number 3, becomes 2. System, card and function keep their number. Unlock times become seconds /
// 5 + 1: 15 gives 4, 60 gives 13 and 1200 gives 241.
TEST(CommandLine, SettingValuesBecomeTheWindowsParameters) {
    const struct {
        Args args;
        // The expected op.param, written as a plain number so that a shift by one in the
        // conversion shows up here, where a label might still look right.
        int param;
    } rows[] = {
        {{"set", "docking", "1"}, 0},          {{"set", "docking", "digital-dry-contact"}, 3},
        {{"set", "system", "1"}, 1},           {{"set", "system", "2"}, 2},
        {{"set", "card", "manual"}, 1},        {{"set", "card", "2"}, 2},
        {{"set", "call", "none"}, 0},          {{"set", "call", "up-down"}, 2},
        {{"set", "function", "set-floor"}, 1}, {{"set", "function", "4"}, 4},
        {{"set", "unlock1", "15"}, 4},         {{"set", "unlock1", "60"}, 13},
        {{"set", "unlock1", "1200"}, 241},     {{"set", "unlock2", "30"}, 7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        const CommandLine line = parseCommandLine(row.args, "/dev/ttyENV");
        // param is read just below, so a refused line must stop the test before a leftover value
        // is compared.
        ASSERT_EQ(line.outcome, CommandLine::Outcome::Run) << line.error;
        EXPECT_EQ(line.command.op.param, row.param);
    }
}

// The first line gives no options and so pins the defaults, with the port taken from the
// environment's device. The second changes each of the values checked before, so an option that
// was parsed but not stored would show.
TEST(CommandLine, OptionsAnywhereOverrideTheDefaults) {
    CommandLine line = parseCommandLine({"get", "floor", "5"}, "/dev/ttyENV");
    EXPECT_EQ(line.options.port, "/dev/ttyENV");
    EXPECT_EQ(line.options.baud, 9600);
    EXPECT_EQ(line.options.timeoutMs, 500);
    EXPECT_EQ(line.options.retries, 2);
    EXPECT_FALSE(line.options.json);

    // Options stand before, and after, the command's own words, and both spellings are mixed:
    // "--port X" takes the next argument, "--baud=X" carries its value. The words left over must
    // still read as "get floor 5".
    line = parseCommandLine({"--port", "/dev/ttyS1", "get", "floor", "5", "--json", "--timeout=100", "--retries", "0",
                             "--baud=19200"},
                            "/dev/ttyENV");
    ASSERT_EQ(line.outcome, CommandLine::Outcome::Run) << line.error;
    EXPECT_EQ(line.options.port, "/dev/ttyS1");
    EXPECT_EQ(line.options.baud, 19200);
    EXPECT_EQ(line.options.timeoutMs, 100);
    // Zero is a valid count, since 0 to 10 is allowed; it must not be taken for "not given" and
    // fall back to 2.
    EXPECT_EQ(line.options.retries, 0);
    EXPECT_TRUE(line.options.json);

    // Offline commands need no device.
    EXPECT_EQ(parseCommandLine({"encode", "get", "floor", "1"}, nullptr).outcome, CommandLine::Outcome::Run);
    // A single byte is enough for the parser, although a frame is longer; whether the bytes form a
    // frame is not decided at this stage.
    EXPECT_EQ(parseCommandLine({"decode", "00"}, nullptr).outcome, CommandLine::Outcome::Run);
}

// Adding a rule to the parser calls for a row here with the words the user should see. Limits are
// tried just outside the range: ports 0 and 17, unlock1 14 and 1201, retries 11. Numbers with
// trailing letters, such as 1x, are refused as a whole and not cut to their leading digits.
TEST(CommandLine, RefusedLinesSayWhatIsAllowed) {
    const struct {
        Args args;
        // Part of the expected error and not necessarily the whole. One row may spell out the full
        // sentence with the refused value, while its neighbours give just the shared ending, such
        // as "ports are 1 to 16".
        const char* message;
    } rows[] = {
        {{"get", "floor", "17"}, "port '17' is not allowed: ports are 1 to 16"},
        {{"get", "floor", "0"}, "ports are 1 to 16"},
        {{"get", "floor", "-5"}, "ports are 1 to 16"},
        {{"get", "floor", "1x"}, "ports are 1 to 16"},
        {{"set", "floor", "3", "123456"}, "floor '123456' is not allowed: a floor is 1 to 5 digits"},
        {{"set", "floor", "3", "12a"}, "a floor is 1 to 5 digits"},
        {{"set", "floor", "3", ""}, "a floor is 1 to 5 digits"},
        {{"get", "ext", "0", "3"}, "extension ID '0' is not allowed: IDs are 1 to 16"},
        {{"set", "ext", "17", "3", "5"}, "IDs are 1 to 16"},
        {{"delete", "ext", "3", "17"}, "ports are 1 to 16"},
        {{"set", "unlock1", "1201"}, "unlock1 '1201' is not allowed: unlock1 is 15 to 1200 seconds"},
        {{"set", "unlock1", "14"}, "15 to 1200 seconds"},
        {{"set", "unlock1", "12abc"}, "15 to 1200 seconds"},
        {{"set", "unlock2", "15"}, "unlock2 is 30 to 1200 seconds"},
        {{"get", "speed"}, "unknown setting 'speed': use floor, ext, docking"},
        {{"set", "docking", "5"}, "use disabled, analog-protocol, analog-dry-contact or digital-dry-contact"},
        {{"set", "docking", "0"}, "(or their numbers 1 to 4)"},
        {{"set", "call", "up"}, "use none, down or up-down"},
        {{"set", "function", "ext"}, "set-floor, ext-even, ext-odd or ext-setting"},
        {{"delete", "docking"}, "only floors can be deleted"},
        {{"delete-all"}, "add --yes to confirm"},
        {{"get", "floor", "3", "--yes"}, "--yes only confirms delete-all"},
        {{"--speeds", "9600", "get", "docking"}, "--speeds only chooses the speeds of find"},
        {{"--speeds", "9600,fast", "find"}, "--speeds 'fast' is not allowed: give 1 to 4000000"},
        {{"--speeds", "", "find"}, "--speeds '' is not allowed"},
        {{"find", "/dev/ttyUSB0"}, "too many arguments: usage: liftctl find"},
        {{"site"}, "site needs status, dump or report"},
        {{"site", "check", "a.ini"}, "site needs status, dump or report"},
        {{"site", "status"}, "missing arguments: usage: liftctl site status SITE"},
        {{"site", "dump", "a.ini"}, "missing arguments: usage: liftctl site dump SITE DIR"},
        {{"site", "report", "a.ini"}, "site report needs -o FILE"},
        {{"site", "report", "a.ini", "-o", "r.pdf", "--format", "pdf"}, "--format is html, csv or json"},
        {{"-o", "r.html", "site", "status", "a.ini"}, "-o and --format only go with site report"},
        {{"--format", "csv", "dump"}, "-o and --format only go with site report"},
        {{"dump", "--yes"}, "--yes only confirms delete-all and apply"},
        {{"get", "floor"}, "missing arguments: usage: liftctl get floor PORT"},
        {{"set", "ext", "1", "2"}, "usage: liftctl set ext ID PORT FLOOR"},
        {{"get", "floor", "1", "2"}, "too many arguments"},
        {{"get", "docking", "1"}, "too many arguments"},
        {{"get"}, "get needs what to get"},
        {{"delete-all", "now", "--yes"}, "too many arguments"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{}, "no command given"},
        {{"dump", "a", "b"}, "usage: liftctl dump [FILE]"},
        {{"apply"}, "usage: liftctl apply FILE"},
        {{"monitor", "now"}, "usage: liftctl monitor"},
        {{"decode"}, "decode needs the frame's bytes"},
        {{"encode"}, "encode needs a get, set, delete or delete-all command"},
        {{"encode", "dump"}, "encode needs a get, set, delete or delete-all command"},
        {{"encode", "set", "floor", "17", "1"}, "ports are 1 to 16"},
        {{"--baud", "fast", "get", "floor", "1"}, "--baud 'fast' is not allowed"},
        {{"--baud", "0", "get", "floor", "1"}, "--baud '0' is not allowed"},
        {{"--timeout", "0", "get", "floor", "1"}, "--timeout '0' is not allowed: give 1 to 60000 milliseconds"},
        {{"--retries", "11", "get", "floor", "1"}, "--retries '11' is not allowed: give 0 to 10"},
        {{"get", "floor", "1", "--port"}, "--port needs a value"},
        {{"--port=", "get", "floor", "1"}, "--port needs a device"},
        {{"--speed", "1", "get", "floor", "1"}, "unknown option '--speed'"},
        {{"--help", "nothing"}, "no help on 'nothing'"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        const CommandLine line = parseCommandLine(row.args, "/dev/ttyENV");
        // Not fatal, unlike in the tables of accepted lines: the error text can be searched
        // whatever the outcome, so the remaining rows still run.
        EXPECT_EQ(line.outcome, CommandLine::Outcome::UsageError);
        EXPECT_NE(line.error.find(row.message), std::string::npos) << line.error;
    }
}

// An environment variable that is set but empty counts the same as one that is not set. The
// message has to name both ways out, the option and the variable.
TEST(CommandLine, DeviceCommandsNeedAPortFromOptionOrEnvironment) {
    // The cast gives both list elements the type const char*; with a bare nullptr beside a string
    // literal the loop's list would have no single type to deduce.
    for (const char* env : {static_cast<const char*>(nullptr), ""}) {
        const CommandLine line = parseCommandLine({"get", "floor", "1"}, env);
        EXPECT_EQ(line.outcome, CommandLine::Outcome::UsageError);
        EXPECT_NE(line.error.find("give --port DEV"), std::string::npos) << line.error;
        EXPECT_NE(line.error.find("LIFTDESK_PORT"), std::string::npos) << line.error;
    }
    // A bad value is reported before the missing port: the value is what the user got wrong.
    EXPECT_NE(parseCommandLine({"get", "floor", "17"}, nullptr).error.find("ports are 1 to 16"), std::string::npos);
}

// The topic is the command word, or empty when no command was named. In the last row x is the
// value of --port, so the topic must be decode and not x.
TEST(CommandLine, HelpNamesItsTopic) {
    const struct {
        Args args;
        const char* topic;
    } rows[] = {
        {{"--help"}, ""}, {{"-h"}, ""}, {{"help"}, ""}, {{"get", "--help"}, "get"},
        {{"help", "dump"}, "dump"}, {{"find", "--help"}, "find"}, {{"delete-all", "-h"}, "delete-all"}, {{"--port", "x", "decode", "--help"}, "decode"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        // With no device and, for "get --help", no arguments either, these lines would be usage
        // errors without the help option. Asking for help has to win over both complaints.
        const CommandLine line = parseCommandLine(row.args, nullptr);
        EXPECT_EQ(line.outcome, CommandLine::Outcome::Help) << line.error;
        EXPECT_EQ(line.helpTopic, row.topic);
    }
}

// --trace and -v anywhere before "--"; --version and -V ask for the version alone (help wins).
TEST(CommandLine, TraceAndVersionOptions) {
    // Both spellings are tried, one ahead of the command and one between its words, where -v must
    // not be taken for the setting to get.
    for (const Args& args : {Args{"--trace", "get", "call"}, Args{"get", "-v", "call"}}) {
        const CommandLine line = parseCommandLine(args, "/dev/ttyENV");
        ASSERT_EQ(line.outcome, CommandLine::Outcome::Run) << line.error;
        EXPECT_TRUE(line.options.trace);
    }
    // Tracing is off unless asked for; without this check a flag stuck at true would pass the loop
    // above.
    EXPECT_FALSE(parseCommandLine({"get", "call"}, "/dev/ttyENV").options.trace);
    // After "--" the -v is an ordinary word, so get is asked for something it does not know and
    // the line is refused.
    EXPECT_EQ(parseCommandLine({"--", "get", "-v"}, "/dev/ttyENV").outcome, CommandLine::Outcome::UsageError);
    // No device is given, yet even the complete "get floor 1" ends in Version: the version is
    // answered before a port is required.
    for (const Args& args : {Args{"--version"}, Args{"-V"}, Args{"get", "floor", "1", "--version"}})
        EXPECT_EQ(parseCommandLine(args, nullptr).outcome, CommandLine::Outcome::Version);
    // Help is second in the line here, so its win cannot come from being read first.
    EXPECT_EQ(parseCommandLine({"--version", "--help"}, nullptr).outcome, CommandLine::Outcome::Help);
}

}  // namespace
}  // namespace liftdesk
