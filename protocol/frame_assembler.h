#pragma once
// Cuts the received byte stream into eight-byte answer frames and dispatches each. A frame starts
// only at the lead byte 0x63 and must carry its checksum; otherwise its first byte is given up and
// the search goes on at the next 0x63, so a stray byte never shifts the answers after it.
// Bytes in, effects out; receive worker only.

#include <cstddef>
#include <cstdint>

#include "protocol/frames.h"
#include "protocol/inactivity_countdown.h"
#include "protocol/response_dispatcher.h"
#include "protocol/window_effect.h"

namespace liftdesk {

class FrameAssembler {
public:
    FrameAssembler(ResponseDispatcher& dispatcher, InactivityCountdown& countdown)
        : dispatcher_(dispatcher), countdown_(countdown) {}

    // Start of every poll: a partial frame is dropped once the inactivity countdown is 0.
    void pollTick();

    // Runs the assembler over the chunk and dispatches every frame it completes, in order.
    void feed(const std::uint8_t* data, std::size_t count, WindowEffects& out);

    // Bytes of the frame in progress: 0 to 7, and the first of them, if any, is 0x63.
    std::size_t fillIndex() const { return fill_; }

private:
    // The eight bytes held are no frame: drops the first and keeps the rest from the next 0x63 on.
    void giveUpFirstByte();

    ResponseDispatcher& dispatcher_;
    InactivityCountdown& countdown_;
    FrameBytes buffer_{};
    std::size_t fill_ = 0;
};

}  // namespace liftdesk
