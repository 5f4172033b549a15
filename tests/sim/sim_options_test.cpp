/*
 * Checks how the simulator's command line is read: accepted options, defaults, refusals and the
 * help text. The tests go through parse(), which adds the program name and passes on the outcome
 * (Ok, Help, Version or Error), while settings and message come back through its two reference
 * arguments. The number ranges are taken from the help text itself and tried on the parser, so the
 * two cannot drift apart unnoticed.
 */
#include <gtest/gtest.h>

#include <regex>

#include "base/help_examples.h"
#include "sim/sim_options.h"

namespace liftdesk {
namespace {

// Takes the list by value because the program name has to go in front, where argv[0] would be.
// Unlike the argv of main, the array has no null pointer at its end, so the parser must go by the
// count.
SimOptionsParse parse(std::vector<const char*> args, SimOptions& out, std::string& error) {
    args.insert(args.begin(), "liftdesk-sim");
    return parseSimOptions(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(SimOptions, ReadsEveryOption) {
    SimOptions o;
    std::string error;
    // Mixes both spellings, "--name value" and "--name=value", along with flags that take no
    // value.
    ASSERT_EQ(parse({"--link", "/tmp/x", "--state=/tmp/s.ini", "--baud", "9600", "--corrupt-every", "3", "--split-ms=20",
                     "--noise", "4", "--silent", "--delay-ms", "100", "--hold-answers", "2", "--spray-garbage", "250", "--idle-timeout", "5", "--verbose"},
                    o, error),
              SimOptionsParse::Ok)
        << error;
    EXPECT_EQ(o.linkPath, "/tmp/x");
    EXPECT_EQ(o.statePath, "/tmp/s.ini");
    EXPECT_EQ(o.baud, 9600);
    EXPECT_EQ(o.corruptEvery, 3);
    EXPECT_EQ(o.splitMs, 20);
    EXPECT_EQ(o.noise, 4);
    EXPECT_TRUE(o.silent);
    EXPECT_EQ(o.delayMs, 100);
    EXPECT_EQ(o.holdAnswers, 2);
    EXPECT_EQ(o.sprayGarbage, 250);
    EXPECT_EQ(o.idleTimeoutS, 5);
    EXPECT_TRUE(o.verbose);
}

TEST(SimOptions, DefaultsAreAFaultlessUnpacedUnit) {
    SimOptions o;
    std::string error;
    ASSERT_EQ(parse({"--link", "p"}, o, error), SimOptionsParse::Ok);
    EXPECT_TRUE(o.statePath.empty());
    // One sum covers six defaults: it is zero when all of them are, given that none is negative.
    EXPECT_EQ(o.baud + o.corruptEvery + o.splitMs + o.noise + o.delayMs + o.sprayGarbage, 0);
    EXPECT_FALSE(o.silent || o.verbose);
    EXPECT_EQ(o.idleTimeoutS, 60);  // a silent network client is dropped after a minute
}

TEST(SimOptions, HelpWins) {
    SimOptions o;
    std::string error;
    // No --link is given here, which would otherwise be an error; asking for help comes before
    // that check.
    EXPECT_EQ(parse({"--help"}, o, error), SimOptionsParse::Help);
    EXPECT_NE(simUsage().find("--link PATH"), std::string::npos);
}

struct BadArgs {
    const char* name;
    std::vector<const char*> args;
    // A part of the expected message, not the whole of it.
    const char* says;
};

void PrintTo(const BadArgs& c, std::ostream* os) { *os << c.name; }

class SimOptionsRefuses : public ::testing::TestWithParam<BadArgs> {};

TEST_P(SimOptionsRefuses, WithAMessageNamingTheArgument) {
    SimOptions o;
    // A marker value that no case passes. NoLink gives a valid --baud 9600 and fails for another
    // reason; a parser that wrote into the result as it went would leave 9600 here.
    o.baud = 1234;
    std::string error;
    EXPECT_EQ(parse(GetParam().args, o, error), SimOptionsParse::Error);
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    EXPECT_EQ(o.baud, 1234);  // untouched on failure
}

// HugeNoise is a number too large for a 32-bit int, so it must be refused rather than wrapped
// round to some smaller value. BaudZero also pins the lower bound that the message names.
INSTANTIATE_TEST_SUITE_P(
    Args, SimOptionsRefuses,
    ::testing::Values(BadArgs{"NoLink", {"--baud", "9600"}, "--link"},
                      BadArgs{"LinkWithoutValue", {"--link"}, "--link needs a value"},
                      BadArgs{"EmptyLink", {"--link="}, "--link needs a non-empty path"},
                      BadArgs{"Unknown", {"--link", "p", "--fast"}, "unknown option '--fast'"},
                      BadArgs{"Positional", {"--link", "p", "extra"}, "unexpected argument 'extra'"},
                      BadArgs{"BaudText", {"--link", "p", "--baud", "fast"}, "--baud needs a whole number"},
                      BadArgs{"BaudZero", {"--link", "p", "--baud", "0"}, "--baud needs a whole number from 50"},
                      BadArgs{"NegativeDelay", {"--link", "p", "--delay-ms", "-5"}, "--delay-ms"},
                      BadArgs{"HugeNoise", {"--link", "p", "--noise", "99999999999"}, "--noise"},
                      BadArgs{"ZeroIdleTimeout", {"--link", "p", "--idle-timeout", "0"}, "--idle-timeout"},
                      BadArgs{"CorruptEveryZero", {"--link", "p", "--corrupt-every", "0"}, "--corrupt-every"},
                      BadArgs{"SplitMissingValue", {"--link", "p", "--split-ms"}, "--split-ms needs a value"},
                      BadArgs{"FlagWithValue", {"--link", "p", "--silent=yes"}, "--silent takes no value"}),
    [](const auto& info) { return std::string(info.param.name); });

// --help explains every option; each number option with its unit and the range the parser
// takes, read back from the help itself: its ends are taken and one past the top is refused.
TEST(SimOptions, HelpGivesEveryOptionWithItsUnitAndRange) {
    const std::string help = simUsage();
    // Searching backwards from position 0 can match at the very start alone, so this is a "starts
    // with" test.
    EXPECT_EQ(help.rfind("Usage: liftdesk-sim ", 0), 0u);
    for (const char* option : {"--link PATH", "--listen HOST:PORT", "--state FILE", "--silent", "--verbose", "--help",
                               "--version"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // Matches an option over two lines of help: its name with N and a description, then "N is LOW
    // to HIGH (unit)." The groups give the name, both ends of the range and the unit.
    const std::regex numberOption(R"(  (--[a-z-]+) N +[^\n]*\n +N is (\d+) to (\d+) \(([a-z/]+)\)\.\n)");
    std::vector<std::string> seen;
    for (std::sregex_iterator it(help.begin(), help.end(), numberOption), end; it != end; ++it) {
        const std::string name = (*it)[1], low = (*it)[2], high = (*it)[3];
        seen.push_back(name);
        SimOptions o;
        std::string error;
        EXPECT_EQ(parse({"--link", "p", name.c_str(), low.c_str()}, o, error), SimOptionsParse::Ok) << name << error;
        EXPECT_EQ(parse({"--link", "p", name.c_str(), high.c_str()}, o, error), SimOptionsParse::Ok) << name << error;
        // Worked out as a long and turned back into text, so that the top of the range plus one is
        // itself not cut short.
        const std::string over = std::to_string(std::stol(high) + 1);
        EXPECT_EQ(parse({"--link", "p", name.c_str(), over.c_str()}, o, error), SimOptionsParse::Error) << name;
    }
    // An option whose help strays from the pattern would be passed over by the loop; comparing the
    // full list, in help order, turns that into a failure.
    EXPECT_EQ(seen, (std::vector<std::string>{"--baud", "--delay-ms", "--corrupt-every", "--split-ms", "--noise"}));
}

TEST(SimOptions, VersionIsAskedLikeHelp) {
    SimOptions o;
    std::string error;
    // As with help, the missing --link does not matter.
    EXPECT_EQ(parse({"--version"}, o, error), SimOptionsParse::Version);
    EXPECT_EQ(parse({"-V"}, o, error), SimOptionsParse::Version);
}

// On Windows (no pseudo-terminals) the help shows the unit on TCP only, --listen first; --link is
// named as Linux's only.
TEST(SimUsage, OnWindowsServesTcpFirstAndOnly) {
    const std::string text = windowsHelpText(simUsage());
    EXPECT_EQ(text.rfind("Usage: liftdesk-sim --listen HOST:PORT [--state FILE] [FAULTS] [--verbose]\n\nA ", 0), 0u) << text;
    EXPECT_NE(text.find("  --link PATH        Linux only"), std::string::npos);
    // The first mention of --link is the one in that row, two characters in, after its indent. So
    // neither the usage line nor anything else above the row offers it.
    EXPECT_EQ(text.find("--link"), text.find("  --link PATH        Linux only") + 2);
    for (const char* linuxOnly : {"/tmp/", "ready PATH", " &\n", "on a pseudo-terminal"})
        EXPECT_EQ(text.find(linuxOnly), std::string::npos) << linuxOnly;
    EXPECT_NE(text.find("  start liftdesk-sim --listen 127.0.0.1:4001"), std::string::npos);
    EXPECT_EQ(windowsHelpText(simUsageShort()).rfind("Usage: liftdesk-sim --listen HOST:PORT", 0), 0u);
}

}  // namespace
}  // namespace liftdesk
