#include "sim/request_stream.h"

#include <algorithm>

namespace liftdesk {

void RequestStream::skipToLead() {
    const auto lead = std::find(buffer_.begin(), buffer_.end(), kRequestLead);
    discarded_ += static_cast<std::size_t>(lead - buffer_.begin());
    buffer_.erase(buffer_.begin(), lead);
}

std::vector<RequestFrame> RequestStream::feed(const std::uint8_t* data, std::size_t count, Clock::time_point now) {
    std::vector<RequestFrame> requests;
    if (count == 0) return requests;
    if (!buffer_.empty() && now - lastByte_ > gap_) {
        discarded_ += buffer_.size();
        buffer_.clear();
    }
    lastByte_ = now;

    for (std::size_t i = 0; i < count; ++i) {
        buffer_.push_back(data[i]);
        // Sliding may leave eight or more bytes whose verdict is due at once.
        for (skipToLead(); buffer_.size() >= kFrameSize; skipToLead()) {
            RequestFrame candidate;
            std::copy_n(buffer_.begin(), kFrameSize, candidate.bytes.begin());
            if (hasMatchingChecksum(candidate.bytes)) {
                requests.push_back(candidate);
                buffer_.erase(buffer_.begin(), buffer_.begin() + kFrameSize);
            } else {
                // The real request may start at any later byte of a bad span, so slide by one
                // rather than throw the whole span away.
                buffer_.erase(buffer_.begin());
                ++discarded_;
            }
        }
    }
    return requests;
}

std::size_t RequestStream::takeDiscarded() {
    const std::size_t n = discarded_;
    discarded_ = 0;
    return n;
}

}  // namespace liftdesk
