#pragma once
// The window program's own command line: --help and --version (answered before the toolkit
// starts, so both work without a display), the port to type into the port box (PORT or
// --port PORT) and --trace. The toolkit's own options (-platform, -style, ...) are taken by the
// toolkit first; whatever is left must be ours.

#include <string>
#include <vector>

namespace liftdesk {

enum class ProgramRequest { OpenWindow, Help, Version };

// `args` without the program name. The first of --help/-h and --version/-V wins.
ProgramRequest programRequest(const std::vector<std::string>& args);

struct ProgramArguments {
    std::string port;   // typed into the port box; "" when none was given
    bool trace = false; // --trace: the window's traces on standard output
    std::string error;  // a usage error, said on standard error with exit status 2; "" when none
};

// The arguments the toolkit left (without the program name), once --help and --version are out
// of the way.
ProgramArguments programArguments(const std::vector<std::string>& args);

// `liftdesk --help`.
std::string programHelp();

}  // namespace liftdesk
