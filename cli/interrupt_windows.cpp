#include <windows.h>

#include "cli/interrupt.h"

namespace liftdesk {

namespace {
std::atomic<bool>* interruptedFlag = nullptr;
StopEvent interrupted;

// Runs on a thread of its own that Windows starts for the console event.
BOOL WINAPI onConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    if (interruptedFlag) interruptedFlag->store(true);
    interrupted.signal();
    return TRUE;
}
}  // namespace

void stopOnInterrupt(std::atomic<bool>& flag) {
    interruptedFlag = &flag;
    if (!interrupted.created()) interrupted.create();
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

const StopEvent* interruptStop() { return interrupted.created() ? &interrupted : nullptr; }

}  // namespace liftdesk
