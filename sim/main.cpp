// liftdesk-sim: a simulated interface unit behind a pseudo-terminal, for technicians learning the
// tool and for tests that have no hardware at hand.

#include <csignal>
#include <cstdio>

#include "base/build_version.h"
#include "sim/sim_options.h"
#include "sim/sim_server.h"

int main(int argc, char** argv) {
    using namespace liftdesk;

    SimOptions options;
    std::string error;
    switch (parseSimOptions(argc, argv, options, error)) {
    case SimOptionsParse::Help:
        std::fputs(simUsage().c_str(), stdout);
        return 0;
    case SimOptionsParse::Version:
        std::fputs(versionText("liftdesk-sim").c_str(), stdout);
        return 0;
    case SimOptionsParse::Error:
        std::fprintf(stderr, "liftdesk-sim: %s\n%s", error.c_str(), simUsageShort().c_str());
        return 2;
    case SimOptionsParse::Ok:
        break;
    }

    // Blocked before the serving thread exists, so only sigwait below ever takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    SimServer server(options);
    if (!server.start(error)) {
        std::fprintf(stderr, "liftdesk-sim: %s\n", error.c_str());
        return 2;
    }
    // One line per way in, the terminal first, so a script waits for the one it uses.
    if (!options.linkPath.empty()) std::printf("ready %s\n", options.linkPath.c_str());
    if (!server.listenName().empty()) std::printf("ready %s\n", server.listenName().c_str());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    return 0;
}
