#include "sim/pseudo_terminal.h"

namespace liftdesk {

// Windows has no pseudo-terminals: the unit is served over TCP only (--listen).
bool PseudoTerminal::open(const std::string&, std::string& error) {
    error = "--link needs a pseudo-terminal, which Windows does not have: serve with --listen HOST:PORT";
    return false;
}

void PseudoTerminal::close() {}

}  // namespace liftdesk
