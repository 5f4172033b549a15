/*
 * Collects bytes in a buffer kept between calls, dispatches it whenever it fills, and drops a
 * partial frame once the countdown has expired.
 */
#include "window/frame_assembler.h"

namespace liftdesk {

void FrameAssembler::pollTick() {
    if (countdown_.expired()) fill_ = 0;
}

void FrameAssembler::feed(const std::uint8_t* data, std::size_t count, WindowEffects& out) {
    for (std::size_t i = 0; i < count; ++i) {
        buffer_[fill_++] = data[i];
        if (fill_ == kFrameSize) {
            fill_ = 0;
            dispatcher_.dispatch(buffer_, out);
        }
    }
}

}  // namespace liftdesk
