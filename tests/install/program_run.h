#pragma once
// Runs a program to its end as a desktop or a script would start it: in a chosen folder, with some
// environment variables replaced or removed, its standard output and error collected.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace liftdesk::test {

struct ProgramStart {
    std::vector<std::string> argv;  // argv[0] is a path
    std::string workingDir;         // "": this process's
    std::map<std::string, std::optional<std::string>> environment;  // nullopt: removed
};

struct ProgramResult {
    int status = -1;  // exit status, 128 + signal, or -1 when it could not be started
    std::string out;
    std::string err;
    std::string describe() const;  // status and both outputs, for failure messages
};

ProgramResult runProgram(const ProgramStart& start);

// The program's path found through $PATH; "" when it is not installed.
std::string findProgram(const std::string& name);

}  // namespace liftdesk::test
