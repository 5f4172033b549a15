#pragma once
// The window program's own command line: it opens the window and takes no arguments of its own
// beyond --help and --version (the toolkit's, such as -platform, pass through). Read before the
// toolkit starts, so both answer without a display.

#include <string>
#include <vector>

namespace liftdesk {

enum class ProgramRequest { OpenWindow, Help, Version };

// `args` without the program name. The first of --help/-h and --version/-V wins.
ProgramRequest programRequest(const std::vector<std::string>& args);

// `liftdesk --help`.
std::string programHelp();

}  // namespace liftdesk
