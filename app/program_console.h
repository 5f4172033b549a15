#pragma once
// Where the window program's own text output goes (--help, --version, usage errors).

namespace liftdesk {

// On Windows the window is a GUI program, which has no console of its own: started from a command
// prompt, its output goes into that prompt's console (unless it was redirected, which stays as it
// is). Elsewhere nothing needs doing.
void useStartingConsole();

}  // namespace liftdesk
