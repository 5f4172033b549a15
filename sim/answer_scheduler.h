#pragma once
// Turns each answer into the bytes the line carries and the moment each piece is due, applying
// the fault options and the line speed: an answer is one piece (two when split), due when its last
// byte would have left the line. Answers leave one after another, as from one UART: a later
// answer never starts before the earlier one has left. No I/O; the caller supplies the clock.

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "protocol/frames.h"
#include "sim/sim_options.h"

namespace liftdesk {

struct OutputChunk {
    std::chrono::steady_clock::time_point due;  // when its last byte has left the line
    std::vector<std::uint8_t> bytes;
};

struct ScheduledAnswer {
    std::vector<OutputChunk> chunks;  // in due order
    ResponseFrame frame;              // as it goes out, after any corruption
    bool corrupted = false;           // its checksum was spoiled on purpose
};

class AnswerScheduler {
public:
    using Clock = std::chrono::steady_clock;

    // Uses baud, corruptEvery, splitMs, noise and delayMs of the options; the seed feeds the noise.
    explicit AnswerScheduler(const SimOptions& options, std::uint32_t seed = std::random_device{}());

    ScheduledAnswer schedule(const ResponseFrame& answer, Clock::time_point now);

private:
    SimOptions options_;
    std::mt19937 random_;
    Clock::duration byteTime_{};
    Clock::time_point lineFreeAt_{};
    std::uint64_t answers_ = 0;
};

}  // namespace liftdesk
