#pragma once
// Cuts the bytes the unit receives into requests. A request is recognised only where a 0x82 lead
// is followed by seven bytes that make its checksum match; anything else is skipped one byte at a
// time, so the stream finds its footing again after noise or a lost byte. A partial request left
// alone for longer than the gap is dropped before new bytes are taken.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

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
    std::size_t pending() const { return buffer_.size(); }
    // Bytes skipped or dropped since the last call; resets the count.
    std::size_t takeDiscarded();

private:
    void skipToLead();

    std::chrono::milliseconds gap_;
    std::vector<std::uint8_t> buffer_;
    Clock::time_point lastByte_{};
    std::size_t discarded_ = 0;
};

}  // namespace liftdesk
