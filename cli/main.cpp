// liftctl: reads and writes an elevator-control interface unit from the command line.

#include <atomic>
#include <cstdlib>
#include <iostream>

#include "cli/interrupt.h"
#include "cli/liftctl_app.h"
#include "cli/serial_transport.h"
#include "protocol/trace.h"

namespace {
std::atomic<bool> interrupted{false};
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
        liftdesk::stopOnInterrupt(interrupted);
    }

    liftdesk::LiftctlEnvironment env;
    env.out = &std::cout;
    env.err = &std::cerr;
    env.portFromEnvironment = portFromEnvironment;
    env.interrupted = &interrupted;
    env.openTransport = [](const std::string& device, long baud, std::string& error) {
        return std::unique_ptr<liftdesk::Transport>(liftdesk::SerialTransport::open(device, baud, error));
    };
    env.listPorts = liftdesk::systemSerialPorts;
    return liftdesk::LiftctlApp(env).run(args);
}
