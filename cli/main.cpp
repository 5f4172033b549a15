// liftctl: reads and writes an elevator-control interface unit from the command line.

#include <atomic>
#include <cstdlib>
#include <iostream>

#include "cli/interrupt.h"
#include "cli/liftctl_app.h"
#include "cli/line_transport.h"
#include "client/unit_search_line.h"

namespace {
std::atomic<bool> interrupted{false};
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const char* portFromEnvironment = std::getenv("LIFTDESK_PORT");

    // The monitor runs until interrupted and then ends normally; an apply stops between requests
    // and says what it wrote; a find stops each port after the wait in hand and reports. Any other
    // command keeps the default, so Ctrl-C stops a dump at once (its file is written whole or not at all).
    const liftdesk::CommandLine line = liftdesk::parseCommandLine(args, portFromEnvironment);
    using Verb = liftdesk::CliCommand::Verb;
    if (line.outcome == liftdesk::CommandLine::Outcome::Run &&
        (line.command.verb == Verb::Monitor || line.command.verb == Verb::Apply || line.command.verb == Verb::Find)) {
        liftdesk::stopOnInterrupt(interrupted);
    }

    liftdesk::LiftctlEnvironment env;
    env.out = &std::cout;
    env.err = &std::cerr;
    env.portFromEnvironment = portFromEnvironment;
    env.interrupted = &interrupted;
    env.openTransport = liftdesk::openLineTransport;
    env.listPorts = liftdesk::systemSerialPorts;
    env.openSearchLine = liftdesk::searchLineOpener();
    return liftdesk::LiftctlApp(env).run(args);
}
