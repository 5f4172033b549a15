#pragma once
// The simulated unit's system calls, for the platform at hand: BSD sockets, pipes and ppoll on
// Linux (sim_io_posix.cpp), Winsock on Windows (sim_io_windows.cpp), where the unit serves TCP only.
// Waits go through transport/stop_event.h, as every wait for input or stop does.
// A descriptor is an int on Linux and a SOCKET on Windows, held as a SimFd; kNoFd is none.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "transport/stop_event.h"

namespace liftdesk::sim_io {

using SimFd = std::intptr_t;
constexpr SimFd kNoFd = -1;

// Starts the platform's sockets once for the program; false when it cannot.
bool startSockets();

// What a wait is for, and what it found.
struct Watch {
    SimFd fd = kNoFd;
    bool writable = false;  // also wake when it takes output again
    bool input = false;     // out: readable, closed or failed
    bool output = false;    // out: takes output again
};

// Timed waits of the calling thread end when asked, not up to the system's default slack later
// (50 µs on Linux): an answer paced at 115200 bit/s is due every 1.4 ms.
void preciseWaits();

// The serving thread's wait, through transport's one wait for input or stop: its descriptors (on
// Windows, the event its sockets signal) beside a StopEvent that another thread signals.
class ServeWait {
public:
    ServeWait() = default;
    ~ServeWait() { close(); }
    ServeWait(const ServeWait&) = delete;
    ServeWait& operator=(const ServeWait&) = delete;
    bool open(std::string& error);
    void close();  // after the descriptors it watched are closed
    // Any thread: the current or next wait ends with Stopped.
    void stop() { stop_.signal(); }

    // Waits until a watched descriptor is ready, the stop comes or `timeout` has passed (negative:
    // without limit). Unused places (kNoFd) are skipped. The watches' findings are set on Ready.
    WaitEnd wait(Watch* watches, std::size_t count, std::chrono::nanoseconds timeout);

private:
    StopEvent stop_;
#ifdef _WIN32
    void* socketEvent_ = nullptr;  // what the watched sockets signal (WSAEventSelect)
#endif
};

// A non-blocking TCP client taken from the listener, with TCP_NODELAY so each answer leaves at
// once (without it, Nagle's wait for the client's delayed acknowledgement holds every answer's tail
// back for tens of milliseconds); kNoFd when none was waiting.
SimFd acceptClient(SimFd listener);

#ifdef _WIN32
// Makes a socket non-blocking (on Linux a socket is opened so); false when Winsock refuses.
bool setNonBlocking(SimFd socket);
#endif

// Reads or writes what the descriptor takes now, never raising a signal: the bytes moved, 0 for a
// reader that reached the peer's end, -1 on failure or nothing to move (see wouldBlock).
long readSome(SimFd fd, bool socket, void* buffer, std::size_t capacity);
long writeSome(SimFd fd, bool socket, const void* data, std::size_t count);
// The last read or write failed only because nothing could move now (or it was interrupted).
bool wouldBlock();
// The last call's failure, in the system's words.
std::string lastErrorText();

void closeFd(SimFd fd, bool socket);

// Whether the pseudo-terminal `fd` is set to `speed` (bit/s) by its user (a pseudo-terminal's two
// sides share their settings). Always true on Windows, where no pseudo-terminal is served.
bool terminalRunsAt(SimFd fd, long speed);

}  // namespace liftdesk::sim_io
