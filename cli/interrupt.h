#pragma once
// Ctrl-C for a command that runs until interrupted (the monitor): instead of ending the process it
// sets `flag` and cuts the current wait short. Linux: SIGINT and SIGTERM through sigaction
// (interrupt_posix.cpp); Windows: SetConsoleCtrlHandler and an event (interrupt_windows.cpp).

#include <atomic>

namespace liftdesk {

void stopOnInterrupt(std::atomic<bool>& flag);

#ifdef _WIN32
// Signalled once interrupted, for waits to include; null before stopOnInterrupt.
void* interruptEvent();
#else
// Readable once interrupted (the handler writes to a pipe), for waits to poll beside the line, so
// a wait without a time limit still ends at Ctrl-C; -1 before stopOnInterrupt.
int interruptDescriptor();
#endif

}  // namespace liftdesk
