#pragma once
// Ctrl-C for a command that runs until interrupted (the monitor): instead of ending the process it
// sets `flag` and cuts the current wait short. Linux: SIGINT and SIGTERM through sigaction
// (interrupt_posix.cpp); Windows: SetConsoleCtrlHandler (interrupt_windows.cpp). Either signals a
// StopEvent.

#include <atomic>

#include "transport/stop_event.h"

namespace liftdesk {

void stopOnInterrupt(std::atomic<bool>& flag);

// Signalled once interrupted, for waits to include beside the line, so that a wait without a time
// limit still ends at Ctrl-C; null before stopOnInterrupt (or when the system could not make one).
const StopEvent* interruptStop();

}  // namespace liftdesk
