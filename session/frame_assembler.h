#pragma once
// The session's answer path: a frame stream cut by the session's policy, a partial frame dropped
// after 40 quiet poll ticks, every frame read. The policy resynchronises: a frame whose lead byte
// or checksum is wrong gives up one byte and the search goes on at the next 0x63, so one stray
// byte never shifts the answers after it. Bytes in, answers out; receive worker only.

#include <cstddef>
#include <cstdint>

#include "protocol/frame_stream.h"
#include "protocol/frames.h"
#include "protocol/inactivity_countdown.h"
#include "session/link_answer.h"

namespace liftdesk {

class FrameAssembler {
public:
    FrameAssembler(AnswerReader& reader, InactivityCountdown& countdown,
                   FramePolicy policy = FramePolicy::resynchronising({kResponseLead}))
        : reader_(reader), countdown_(countdown), stream_(std::move(policy)) {}

    // Start of every poll: a partial frame is dropped once the inactivity countdown is 0.
    void pollTick();

    // Runs the assembler over the chunk and reads every frame it completes, in order.
    void feed(const std::uint8_t* data, std::size_t count, LinkAnswers& out);

    std::size_t fillIndex() const { return stream_.pending(); }

private:
    AnswerReader& reader_;
    InactivityCountdown& countdown_;
    FrameStream stream_;
};

}  // namespace liftdesk
