#include <csignal>

#include "cli/interrupt.h"

namespace liftdesk {

namespace {
std::atomic<bool>* interruptedFlag = nullptr;
StopEvent interrupted;

extern "C" void onSignal(int) {
    if (interruptedFlag) interruptedFlag->store(true);
    // An eventfd write is safe in a handler; the event stays signalled, so every later wait ends at once too.
    if (interrupted.created()) interrupted.signal();
}
}  // namespace

void stopOnInterrupt(std::atomic<bool>& flag) {
    interruptedFlag = &flag;
    if (!interrupted.created()) interrupted.create();
    // No SA_RESTART: the signal cuts the monitor's wait short.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

const StopEvent* interruptStop() { return interrupted.created() ? &interrupted : nullptr; }

}  // namespace liftdesk
