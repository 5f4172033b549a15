#pragma once
// One way into the simulated unit: the pseudo-terminal's controlling side or the network client of
// the moment. Each has its own input cutting and its own queue of answers, so answers go back the
// way their request came and a client that leaves takes its unsent answers with it.

#include <chrono>
#include <deque>

#include "sim/answer_scheduler.h"
#include "sim/request_stream.h"
#include "sim/sim_io.h"

namespace liftdesk {

struct SimChannel {
    explicit SimChannel(bool isSocket) : socket(isSocket) {}

    sim_io::SimFd fd = sim_io::kNoFd;  // non-blocking; kNoFd: nobody there
    const bool socket;  // a network client: it ends by closing, and is written with send()
    RequestStream stream;
    std::deque<OutputChunk> pending;
    std::deque<std::vector<OutputChunk>> held;  // --hold-answers: answers waiting for later requests
    bool writeBlocked = false;  // the reader's queue is full: wait for room before writing more
    std::chrono::steady_clock::time_point lastHeard{};  // a network client: when it last sent bytes

    bool open() const { return fd != sim_io::kNoFd; }
    // Forgets the bytes of the last user; the descriptor is the owner's to close.
    void reset() {
        fd = sim_io::kNoFd;
        stream = RequestStream();
        pending.clear();
        held.clear();
        writeBlocked = false;
    }
};

}  // namespace liftdesk
