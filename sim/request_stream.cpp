/*
 * Passes received bytes to the frame stream, collects the completed requests and counts the bytes
 * skipped.
 */
#include "sim/request_stream.h"

namespace liftdesk {

std::vector<RequestFrame> RequestStream::feed(const std::uint8_t* data, std::size_t count, Clock::time_point now) {
    std::vector<RequestFrame> requests;
    if (count == 0) return requests;
    // Must come before feed(), or new bytes would join the stale partial. With a 200 ms gap, 201
    // ms drops it and 200 does not.
    if (stream_.pending() > 0 && now - lastByte_ > gap_) stream_.dropPartial();
    lastByte_ = now;

    stream_.feed(data, count);
    while (const std::optional<FrameBytes> frame = stream_.next()) requests.push_back(RequestFrame{*frame});
    discarded_ += stream_.takeSkipped().size();
    return requests;
}

std::size_t RequestStream::takeDiscarded() {
    const std::size_t n = discarded_;
    discarded_ = 0;
    return n;
}

}  // namespace liftdesk
