#include "protocol/frame_stream.h"

#include <algorithm>

namespace liftdesk {

bool FrameStream::isLead(std::uint8_t byte) const {
    return std::find(policy_.leads.begin(), policy_.leads.end(), byte) != policy_.leads.end();
}

void FrameStream::skip(std::size_t count) {
    const auto from = pending_.begin() + static_cast<std::ptrdiff_t>(start_);
    skipped_.insert(skipped_.end(), from, from + static_cast<std::ptrdiff_t>(count));
    start_ += count;
}

void FrameStream::feed(const std::uint8_t* data, std::size_t count) {
    // Compact only when a new chunk arrives, so cutting stays linear in the bytes received.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
    pending_.insert(pending_.end(), data, data + count);
}

std::optional<FrameBytes> FrameStream::next() {
    while (start_ < pending_.size()) {
        if (policy_.resynchronise && !isLead(pending_[start_])) {
            skip(1);
            continue;
        }
        if (pending() < kFrameSize) return std::nullopt;
        FrameBytes frame;
        std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(start_), kFrameSize, frame.begin());
        if (!policy_.resynchronise || hasMatchingChecksum(frame)) {
            start_ += kFrameSize;
            return frame;
        }
        // The real frame may start at any later byte of a bad span: give up one byte only.
        skip(1);
    }
    return std::nullopt;
}

std::vector<std::uint8_t> FrameStream::takeSkipped() {
    std::vector<std::uint8_t> out;
    out.swap(skipped_);
    return out;
}

void FrameStream::dropPartial() { skip(pending()); }

void FrameStream::reset() {
    pending_.clear();
    start_ = 0;
    skipped_.clear();
}

}  // namespace liftdesk
