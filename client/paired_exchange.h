#pragma once
// One request and its answer: writes the request, waits for an answer to that very request (other
// frames and garbage are passed over), and repeats the request when none comes in time.

#include <atomic>
#include <chrono>
#include <functional>

#include "base/result.h"
#include "client/frame_meaning.h"
#include "client/transport.h"
#include "protocol/frame_stream.h"

namespace liftdesk {

struct ExchangeAnswer {
    FrameMeaning answer;
    FrameBytes frame{};  // the answer's eight bytes, for a window to show as they came
    int attempts = 0;    // requests written, this last one included
};

// The answer, or why none came: NoAnswer, RequestUnsent, LineGone (while waiting) or Interrupted,
// each with the request's label as subject and the counts that explain it. Interrupted with cause
// Interrupted: the stop came while the line was not taking the request.
using ExchangeResult = Result<ExchangeAnswer>;

class PairedExchange {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // timeoutMs: the wait for each answer; retries: further attempts after the first. A test may pass
    // a clock that its transport advances, so that no real time passes.
    PairedExchange(Transport& transport, int timeoutMs, int retries, Clock clock = {});

    ExchangeResult exchange(const UnitOperation& op);

    // Once `flag` is set, a wait for an answer ends at once (a signal cuts the wait short), and a
    // request the line did not take is not tried again. A send the transport itself ends for a stop
    // (Interrupted) ends the exchange too, with or without a flag.
    void stopWhen(const std::atomic<bool>* flag) { stop_ = flag; }

private:
    bool drain();

    Transport& transport_;
    int timeoutMs_;
    int retries_;
    Clock clock_;
    FrameStream cutter_{FramePolicy::resynchronising({kResponseLead})};
    const std::atomic<bool>* stop_ = nullptr;
};

}  // namespace liftdesk
