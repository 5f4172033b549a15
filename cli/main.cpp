// liftctl: reads and writes an elevator-control interface unit from the command line.

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "cli/liftctl_app.h"
#include "cli/line_transport.h"

namespace {
std::atomic<bool> interrupted{false};

extern "C" void onSignal(int) { interrupted.store(true); }
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const char* portFromEnvironment = std::getenv("LIFTDESK_PORT");

    // The monitor runs until interrupted and then ends normally; an apply stops between requests
    // and says what it wrote. Any other command keeps the default, so Ctrl-C stops a dump at once
    // (its file is written whole or not at all).
    const liftdesk::CommandLine line = liftdesk::parseCommandLine(args, portFromEnvironment);
    using Verb = liftdesk::CliCommand::Verb;
    if (line.outcome == liftdesk::CommandLine::Outcome::Run &&
        (line.command.verb == Verb::Monitor || line.command.verb == Verb::Apply)) {
        // No SA_RESTART: the signal cuts the wait for the line short.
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
