#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "cli/interrupt.h"

namespace liftdesk {

namespace {
std::atomic<bool>* interruptedFlag = nullptr;
int wakeRead = -1;
int wakeWrite = -1;

extern "C" void onSignal(int) {
    if (interruptedFlag) interruptedFlag->store(true);
    // write() is safe in a handler; the pipe stays readable, so every later wait ends at once too.
    if (wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wakeWrite, &byte, 1);
    }
}
}  // namespace

void stopOnInterrupt(std::atomic<bool>& flag) {
    interruptedFlag = &flag;
    int wake[2];
    if (wakeRead < 0 && ::pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead = wake[0];
        wakeWrite = wake[1];
    }
    // No SA_RESTART: the signal cuts the monitor's wait short.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int interruptDescriptor() { return wakeRead; }

}  // namespace liftdesk
