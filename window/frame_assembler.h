#pragma once
// The window's answer path: a frame stream cut by the window's policy, a partial frame dropped
// after 40 quiet poll ticks, every frame dispatched. The window's policy resynchronises: a frame
// whose lead byte or checksum is wrong gives up one byte and the search goes on at the next 0x63,
// so one stray byte never shifts the answers after it. Bytes in, effects out; receive worker only.

#include <cstddef>
#include <cstdint>

#include "protocol/frame_stream.h"
#include "protocol/frames.h"
#include "protocol/inactivity_countdown.h"
#include "window/response_dispatcher.h"
#include "window/window_effect.h"

namespace liftdesk {

class FrameAssembler {
public:
    FrameAssembler(ResponseDispatcher& dispatcher, InactivityCountdown& countdown,
                   FramePolicy policy = FramePolicy::resynchronising({kResponseLead}))
        : dispatcher_(dispatcher), countdown_(countdown), stream_(std::move(policy)) {}

    // Start of every poll: a partial frame is dropped once the inactivity countdown is 0.
    void pollTick();

    // Runs the assembler over the chunk and dispatches every frame it completes, in order.
    void feed(const std::uint8_t* data, std::size_t count, WindowEffects& out);

    std::size_t fillIndex() const { return stream_.pending(); }

private:
    ResponseDispatcher& dispatcher_;
    InactivityCountdown& countdown_;
    FrameStream stream_;
};

}  // namespace liftdesk
