#include <csignal>

#include "cli/interrupt.h"

namespace liftdesk {

namespace {
std::atomic<bool>* interruptedFlag = nullptr;

extern "C" void onSignal(int) {
    if (interruptedFlag) interruptedFlag->store(true);
}
}  // namespace

void stopOnInterrupt(std::atomic<bool>& flag) {
    interruptedFlag = &flag;
    // No SA_RESTART: the signal cuts the monitor's wait short.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace liftdesk
