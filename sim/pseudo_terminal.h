#pragma once
// A pseudo-terminal pair in raw mode whose terminal side is reachable through a symbolic link,
// so another program can open it as it would a serial port. The unit works the controlling side.

#include <string>

namespace liftdesk {

class PseudoTerminal {
public:
    PseudoTerminal() = default;
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    ~PseudoTerminal() { close(); }

    // False, with `error` saying why and nothing left behind, when the pair cannot be opened or
    // the link cannot be made. An existing file at linkPath is never replaced, except a symbolic
    // link whose target is gone.
    bool open(const std::string& linkPath, std::string& error);
    // Removes the link if it still points at this terminal, and closes both sides.
    void close();

    int controllerFd() const { return controller_; }  // non-blocking
    const std::string& terminalPath() const { return terminalPath_; }

private:
    int controller_ = -1;
    // Held open so the controlling side never sees a hang-up while no program has the terminal.
    int terminal_ = -1;
    std::string terminalPath_;
    std::string linkPath_;
};

}  // namespace liftdesk
