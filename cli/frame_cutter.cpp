/*
 * Bytes from feed() collect in pending_, and next() moves start_ through them, handing out one
 * frame a call, so a caller repeats it until it gives nullopt. Bytes passed over gather in
 * skipped_ until takeSkipped() or reset() empties it.
 */
#include "cli/frame_cutter.h"

#include <algorithm>

namespace liftdesk {

FrameCutter::FrameCutter(std::vector<std::uint8_t> leads) : leads_(std::move(leads)) {}

bool FrameCutter::isLead(std::uint8_t byte) const {
    return std::find(leads_.begin(), leads_.end(), byte) != leads_.end();
}

void FrameCutter::feed(const std::uint8_t* data, std::size_t count) {
    // Compact only when a new chunk arrives, so cutting stays linear in the bytes received.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
    pending_.insert(pending_.end(), data, data + count);
}

std::optional<FrameBytes> FrameCutter::next() {
    while (start_ < pending_.size()) {
        if (!isLead(pending_[start_])) {
            skipped_.push_back(pending_[start_++]);
            continue;
        }
        // start_ stays on the lead, so the next call tries the same frame again once more bytes
        // are in.
        if (pending_.size() - start_ < kFrameSize) return std::nullopt;
        FrameBytes frame;
        std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(start_), kFrameSize, frame.begin());
        if (hasMatchingChecksum(frame)) {
            start_ += kFrameSize;
            return frame;
        }
        // Gives up the lead alone: a real frame may begin among the seven bytes after it.
        skipped_.push_back(pending_[start_++]);
    }
    return std::nullopt;
}

std::vector<std::uint8_t> FrameCutter::takeSkipped() {
    std::vector<std::uint8_t> out;
    out.swap(skipped_);
    return out;
}

void FrameCutter::reset() {
    pending_.clear();
    start_ = 0;
    skipped_.clear();
}

}  // namespace liftdesk
