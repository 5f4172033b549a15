/*
 * Gathers received bytes in one eight-byte buffer and hands each frame with a matching checksum to
 * the dispatcher; a buffer that fails is searched for a later lead byte instead of being thrown
 * away whole.
 */
#include "protocol/frame_assembler.h"

#include <algorithm>

namespace liftdesk {

void FrameAssembler::pollTick() {
    if (countdown_.expired()) fill_ = 0;
}

void FrameAssembler::giveUpFirstByte() {
    // The search starts at the second byte. With 0x63 at indexes 0 and 2, six bytes move to the
    // front and fill_ becomes 6; with no second 0x63, fill_ becomes 0.
    const auto next = std::find(buffer_.begin() + 1, buffer_.end(), kResponseLead);
    fill_ = static_cast<std::size_t>(std::copy(next, buffer_.end(), buffer_.begin()) - buffer_.begin());
}

void FrameAssembler::feed(const std::uint8_t* data, std::size_t count, WindowEffects& out) {
    for (std::size_t i = 0; i < count; ++i) {
        // Between frames only a lead byte can start the next one.
        if (fill_ == 0 && data[i] != kResponseLead) continue;
        buffer_[fill_++] = data[i];
        if (fill_ < kFrameSize) continue;
        if (hasMatchingChecksum(buffer_)) {
            fill_ = 0;
            dispatcher_.dispatch(buffer_, out);
        } else {
            giveUpFirstByte();
        }
    }
}

}  // namespace liftdesk
