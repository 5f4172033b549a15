// liftctl: reads and writes an elevator-control interface unit from the command line.

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "cli/liftctl_app.h"
#include "cli/line_transport.h"
#include "protocol/trace.h"

namespace {
std::atomic<bool> interrupted{false};

extern "C" void onSignal(int) { interrupted.store(true); }
}  // namespace

int main(int argc, char** argv) {
    // Standard output carries results (a dump may be piped into a file): the protocol core's
    // diagnostic traces must not end up among them.
    liftdesk::setTraceSink([](const std::string&) {});

    const std::vector<std::string> args(argv + 1, argv + argc);
    const char* portFromEnvironment = std::getenv("LIFTDESK_PORT");

    // Only the monitor runs until interrupted and then ends normally; any other command keeps the
    // default, so Ctrl-C stops a dump or an apply at once (a dump file is written whole or not at all).
    const liftdesk::CommandLine line = liftdesk::parseCommandLine(args, portFromEnvironment);
    if (line.outcome == liftdesk::CommandLine::Outcome::Run && line.command.verb == liftdesk::CliCommand::Verb::Monitor) {
        // No SA_RESTART: the signal cuts the monitor's wait short.
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    }

    liftdesk::LiftctlEnvironment env;
    env.out = &std::cout;
    env.err = &std::cerr;
    env.portFromEnvironment = portFromEnvironment;
    env.interrupted = &interrupted;
    env.openTransport = liftdesk::openLineTransport;
    return liftdesk::LiftctlApp(env).run(args);
}
