#pragma once
// Cuts the received byte stream into eight-byte frames and dispatches each. No resynchronisation:
// a frame that fails validation consumes its eight bytes. Bytes in, effects out; receive worker only.

#include <cstddef>
#include <cstdint>

#include "protocol/frames.h"
#include "protocol/inactivity_countdown.h"
#include "window/response_dispatcher.h"
#include "window/window_effect.h"

namespace liftdesk {

class FrameAssembler {
public:
    FrameAssembler(ResponseDispatcher& dispatcher, InactivityCountdown& countdown)
        : dispatcher_(dispatcher), countdown_(countdown) {}

    // Start of every poll: a partial frame is dropped once the inactivity countdown is 0.
    void pollTick();

    // Runs the assembler over the chunk and dispatches every frame it completes, in order.
    void feed(const std::uint8_t* data, std::size_t count, WindowEffects& out);

    std::size_t fillIndex() const { return fill_; }

private:
    ResponseDispatcher& dispatcher_;
    InactivityCountdown& countdown_;
    FrameBytes buffer_{};
    std::size_t fill_ = 0;
};

}  // namespace liftdesk
