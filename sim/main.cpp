// liftdesk-sim: a simulated interface unit behind a pseudo-terminal (Linux) and/or a TCP port, for
// technicians learning the tool and for tests that have no hardware at hand.

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

#include "base/build_version.h"
#include "base/shown_name.h"
#include "sim/sim_options.h"
#include "sim/sim_server.h"

namespace {
// Ctrl+C, or the console closing (Windows) / SIGINT or SIGTERM (Linux), ends the unit.
#ifdef _WIN32
HANDLE stopRequested = nullptr;
BOOL WINAPI onConsoleStop(DWORD) {
    ::SetEvent(stopRequested);
    return TRUE;
}
void catchStopRequests() {
    stopRequested = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::SetConsoleCtrlHandler(onConsoleStop, TRUE);
}
void waitForStopRequest() { ::WaitForSingleObject(stopRequested, INFINITE); }
#else
sigset_t stopSignals;
// Blocked before the serving thread exists, so only sigwait below ever takes them.
void catchStopRequests() {
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
}
void waitForStopRequest() {
    int signal = 0;
    sigwait(&stopSignals, &signal);
}
#endif
}  // namespace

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
        std::fprintf(stderr, "liftdesk-sim: %s\n%s", shownName(error).c_str(), simUsageShort().c_str());
        return 2;
    case SimOptionsParse::Ok:
        break;
    }

    catchStopRequests();

    SimServer server(options);
    if (!server.start(error)) {
        std::fprintf(stderr, "liftdesk-sim: %s\n", shownName(error).c_str());
        return 2;
    }
    // One line per way in, the terminal first, so a script waits for the one it uses; a name is
    // shown as in every message (a newline in it would make two lines of one).
    if (!options.linkPath.empty()) std::printf("ready %s\n", shownName(options.linkPath).c_str());
    if (!server.listenName().empty()) std::printf("ready %s\n", shownName(server.listenName()).c_str());
    std::fflush(stdout);

    waitForStopRequest();
    server.stop();
    return 0;
}
