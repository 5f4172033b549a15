// The manual pages (written at build time from each program's --help) name every command and option
// the help does; --version names the program, its version and build; the bash completion offers
// liftctl's commands, settings and their values, and --port from `liftctl ports`.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "tests/install/installed_layout.h"
#include "tests/support/child_process.h"

namespace liftdesk::test {
namespace {

struct Program {
    const char* name;
    std::string path;
};

std::vector<Program> programs() {
    const std::string build = LIFTDESK_BUILD_DIR;
    return {{"liftctl", build + "/cli/liftctl"}, {"liftdesk-sim", build + "/sim/liftdesk-sim"},
            {"liftdesk", build + "/app/liftdesk"}};
}

// The text of a roff page as a reader sees its words: escapes and font changes removed.
std::string readable(std::string roff) {
    roff = std::regex_replace(roff, std::regex(R"(\\f[BIRP])"), "");
    roff = std::regex_replace(roff, std::regex(R"(\\-)"), "-");
    roff = std::regex_replace(roff, std::regex(R"(\\&)"), "");
    roff = std::regex_replace(roff, std::regex(R"(\\\(aq)"), "'");
    return roff;
}

// Every option the help names ("--port", "-v") and, for liftctl, every command its overview lists.
std::set<std::string> namedInHelp(const std::string& help) {
    std::set<std::string> names;
    const std::regex option(R"((^|[\s\[|,(])(--?[A-Za-z][A-Za-z0-9-]*))");
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) names.insert((*it)[2]);
    const std::regex command(R"(\n  ([a-z][a-z-]+) [A-Z\[ |.]*)");
    const std::size_t from = help.find("Device commands:"), to = help.find("\n\n", help.find("Offline commands:"));
    if (from != std::string::npos && to != std::string::npos) {
        const std::string commands = help.substr(from, to - from);
        for (std::sregex_iterator it(commands.begin(), commands.end(), command), end; it != end; ++it)
            names.insert((*it)[1]);
    }
    return names;
}

TEST(ManualPages, NameEveryCommandAndOptionOfTheHelp) {
    for (const Program& program : programs()) {
        SCOPED_TRACE(program.name);
        const ProgramResult help = runProgram({{program.path, "--help"}, "", {}});
        ASSERT_EQ(help.status, 0) << help.describe();
        const std::string page = readable(readFile(std::string(LIFTDESK_BUILD_DIR) + "/man/" + program.name + ".1"));
        ASSERT_FALSE(page.empty()) << "no manual page (is help2man installed?)";
        const std::set<std::string> names = namedInHelp(help.out);
        EXPECT_GT(names.size(), 2u);
        for (const std::string& name : names) EXPECT_NE(page.find(name), std::string::npos) << name;
    }
    // liftctl's page holds each command's own help as well: the first line of `liftctl help COMMAND`.
    const std::string liftctl = readable(readFile(std::string(LIFTDESK_BUILD_DIR) + "/man/liftctl.1"));
    const Program tool = programs().front();
    ASSERT_EQ(tool.name, std::string("liftctl"));
    std::set<std::string> commands;
    for (const std::string& name : namedInHelp(runProgram({{tool.path, "--help"}, "", {}}).out))
        if (name[0] != '-') commands.insert(name);
    for (const char* command : {"get", "ports", "apply", "find"}) EXPECT_EQ(commands.count(command), 1u) << command;
    for (const std::string& command : commands) {
        const ProgramResult own = runProgram({{tool.path, "help", command}, "", {}});
        const std::string usage = readable(own.out.substr(0, own.out.find('\n')));
        EXPECT_EQ(usage.rfind("Usage: liftctl", 0), 0u) << command << ": " << own.describe();
        EXPECT_NE(liftctl.find(usage), std::string::npos) << usage;
    }
}

TEST(Versions, EachProgramNamesItselfItsVersionAndBuild) {
    for (const Program& program : programs()) {
        SCOPED_TRACE(program.name);
        const ProgramResult version = runProgram({{program.path, "--version"}, "", {{"QT_QPA_PLATFORM", std::nullopt}}});
        EXPECT_EQ(version.status, 0) << version.describe();
        EXPECT_TRUE(std::regex_match(version.out, std::regex(std::string(program.name) + " " LIFTDESK_VERSION
                                                                                           "( \\(build [^)]+\\))?\n")))
            << version.out;
    }
}

// Completes `words` (the last one being typed) as bash would, and returns what is offered.
std::string complete(const std::string& words) {
    const std::string script = std::string(LIFTDESK_BUILD_DIR) + "/completion/liftctl";
    const std::string liftctl = std::string(LIFTDESK_BUILD_DIR) + "/cli/liftctl";
    const std::string program = "source '" + script + "'; COMP_WORDS=('" + liftctl + "' " + words +
                                "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _liftctl; printf '%s\\n' \"${COMPREPLY[@]}\"";
    return runProgram({{"/bin/bash", "-c", program}, "", {}}).out;
}

// A file name with spaces is one word; a folder ends in "/" so that completion goes on inside it.
TEST(BashCompletion, CompletesFileNamesAsWholeWordsAndFoldersWithASlash) {
    if (findProgram("bash").empty()) GTEST_SKIP() << "no bash";
    ScratchDir dir;
    dir.write("unit a.ini", "");
    dir.write("units/b.ini", "");
    const std::string script = std::string(LIFTDESK_BUILD_DIR) + "/completion/liftctl";
    const auto completeIn = [&](const std::string& words) {
        const std::string program = "cd '" + dir.path() + "' && source '" + script + "'; COMP_WORDS=(liftctl " + words +
                                    "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _liftctl; printf '%s|' \"${COMPREPLY[@]}\"";
        return runProgram({{"/bin/bash", "-c", program}, "", {}}).out;
    };
    EXPECT_EQ(completeIn("apply 'unit '"), "unit a.ini|");
    EXPECT_EQ(completeIn("dump uni"), "unit a.ini|units/|");
    EXPECT_EQ(completeIn("--port units/"), "units/b.ini|");
    EXPECT_EQ(completeIn("--speeds ''"), "|");
    EXPECT_EQ(completeIn("--sp"), "--speeds|");
    EXPECT_EQ(completeIn("site status uni"), "unit a.ini|units/|");
    EXPECT_EQ(completeIn("site report u.ini -o uni"), "unit a.ini|units/|");
}

TEST(BashCompletion, OffersCommandsSettingsValuesOptionsAndPorts) {
    if (findProgram("bash").empty()) GTEST_SKIP() << "no bash";
    EXPECT_EQ(complete("d"), "delete\ndelete-all\ndump\ndecode\n");
    EXPECT_EQ(complete("get un"), "unlock1\nunlock2\n");
    EXPECT_EQ(complete("--json set docking ''"),
              "disabled\nanalog-protocol\nanalog-dry-contact\ndigital-dry-contact\n");
    EXPECT_EQ(complete("--port x set car"), "card\n");
    EXPECT_EQ(complete("--tr"), "--trace\n");
    EXPECT_EQ(complete("help po"), "ports\n");
    EXPECT_EQ(complete("site ''"), "status\ndump\nreport\n");
    EXPECT_EQ(complete("--format ''"), "html\ncsv\njson\n");
    // --port offers what `liftctl ports` lists, as --port takes it.
    const ProgramResult ports = runProgram({{std::string(LIFTDESK_BUILD_DIR) + "/cli/liftctl", "ports"}, "", {}});
    const std::string first = ports.out.substr(0, ports.out.find_first_of(" \n"));
    if (!first.empty()) {
        EXPECT_NE(complete("--port ''").find(first + "\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace liftdesk::test
