#pragma once
// Cuts the bytes the unit receives into requests: a resynchronising frame stream on the 0x82 lead
// (a request is recognised only where the lead is followed by seven bytes that make its checksum
// match; anything else is skipped one byte at a time). A partial request left alone for longer
// than the gap is dropped before new bytes are taken.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "protocol/frame_stream.h"
#include "protocol/frames.h"

namespace liftdesk {

class RequestStream {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kDefaultGap{200};

    explicit RequestStream(std::chrono::milliseconds gap = kDefaultGap) : gap_(gap) {}

    // Takes bytes received at `now` and returns the requests they complete, in order.
    std::vector<RequestFrame> feed(const std::uint8_t* data, std::size_t count, Clock::time_point now);

    // Bytes held towards the next request.
    std::size_t pending() const { return stream_.pending(); }
    // Bytes skipped or dropped since the last call; resets the count.
    std::size_t takeDiscarded();

private:
    std::chrono::milliseconds gap_;
    FrameStream stream_{FramePolicy::resynchronising({kRequestLead})};
    Clock::time_point lastByte_{};
    std::size_t discarded_ = 0;
};

}  // namespace liftdesk
