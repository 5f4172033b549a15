// liftctl: reads and writes an elevator-control interface unit from the command line.

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <iostream>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "base/local_time.h"
#include "cli/interrupt.h"
#include "cli/liftctl_app.h"
#include "cli/line_transport.h"
#include "client/unit_search_line.h"
#include "cli/output_file.h"

namespace {
std::atomic<bool> interrupted{false};

// Whether standard input is a person's terminal. On Windows only a console counts: _isatty also
// says yes for the NUL device, which is where a script's input often comes from.
bool inputIsTerminal() {
#ifdef _WIN32
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
#else
    return ::isatty(0) != 0;
#endif
}
}  // namespace

int main(int argc, char** argv) {
    // Before anything is opened: a device must never take the place of a closed standard descriptor.
    const bool outputClosed = liftdesk::reserveStandardDescriptors();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const char* portFromEnvironment = std::getenv("LIFTDESK_PORT");

    // The monitor runs until interrupted and then ends normally; an apply, once it starts sending,
    // stops between requests (or at its question) and says what it wrote; a find stops each port
    // after the wait in hand and reports. Until then, and for any
    // other command, Ctrl-C ends the program at once: nothing was sent, and a dump's file is
    // written whole or not at all.
    // Every write to standard output is checked, the last flush and the close included.
    liftdesk::OutputFile output(1);
    std::ostream out(&output);
    if (outputClosed) {
        output.fail(EBADF);
        out.setstate(std::ios::badbit);
    }

    liftdesk::LiftctlEnvironment env;
    env.out = &out;
    env.err = &std::cerr;
    env.finishOutput = [&output] { return output.finish(); };
    env.in = &std::cin;
    env.inIsTerminal = inputIsTerminal();
    env.portFromEnvironment = portFromEnvironment;
    env.interrupted = &interrupted;
    env.catchInterrupts = [] { liftdesk::stopOnInterrupt(interrupted); };
    env.openTransport = liftdesk::openLineTransport;
    env.openSiteLine = liftdesk::openSiteLine;
    env.now = [] { return liftdesk::dateAndTimeText(); };
    env.listPorts = liftdesk::systemSerialPorts;
    env.openSearchLine = liftdesk::searchLineOpener();
    env.searchPortIdentity = liftdesk::searchPortIdentity();
    return liftdesk::LiftctlApp(env).run(args);
}
