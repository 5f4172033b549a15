#pragma once
// liftctl's command line: global options anywhere before "--", then COMMAND and its words. Every
// value is checked here, so nothing is sent for a command line that is refused.

#include <string>
#include <vector>

#include "protocol/unit_operation.h"

namespace liftdesk {

struct CliOptions {
    std::string port;  // --port, else the environment's LIFTDESK_PORT
    long baud = 9600;
    int timeoutMs = 500;
    int retries = 2;
    bool json = false;
    std::vector<std::string> ports;  // find: every --port given, in order
    std::vector<long> speeds;        // find: --speeds (empty: the window's speeds, 9600 first)
    bool trace = false;  // --trace, -v: every frame on the error stream
    std::string output;  // site report: -o FILE
    std::string format;  // site report: --format html|csv|json ("": from the file's ending, else html)
};

struct CliCommand {
    enum class Verb { Operation, Dump, Apply, Monitor, Encode, Decode, Ports, Find, Site };

    Verb verb = Verb::Operation;
    UnitOperation op;                   // Operation and Encode
    std::string file;                   // Dump (empty: standard output), Apply, and Site's site file
    std::string siteAction;             // Site: "status", "dump" or "report"
    std::string folder;                 // Site dump: where each unit's profile goes
    std::vector<std::string> hexWords;  // Decode
    bool confirmed = false;             // --yes: delete-all, and an apply that deletes, go ahead unasked

    bool needsDevice() const {
        return verb != Verb::Encode && verb != Verb::Decode && verb != Verb::Ports && verb != Verb::Find &&
               verb != Verb::Site;
    }
};

struct CommandLine {
    enum class Outcome { Run, Help, Version, UsageError };

    Outcome outcome = Outcome::UsageError;
    CliOptions options;
    CliCommand command;
    std::string helpTopic;  // Help: "" for the overview, else a command name
    std::string error;      // UsageError: what is wrong and what is allowed
};

// The global options that take a value (--port DEV, --speeds=N,N): the parser, the bash completion
// and liftctl's --json failure object read this one list.
constexpr const char* kValueOptions[] = {"--port", "--baud", "--timeout", "--retries", "--speeds", "--format", "-o"};
bool takesValue(const std::string& option);

// `args` without the program name. portFromEnvironment may be null.
CommandLine parseCommandLine(const std::vector<std::string>& args, const char* portFromEnvironment);

constexpr int kMaxTimeoutMs = 60000;
constexpr int kMaxRetries = 10;

}  // namespace liftdesk
