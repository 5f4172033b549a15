#include "session/frame_assembler.h"

namespace liftdesk {

void FrameAssembler::pollTick() {
    if (countdown_.expired()) {
        stream_.dropPartial();
        stream_.takeSkipped();
    }
}

void FrameAssembler::feed(const std::uint8_t* data, std::size_t count, LinkAnswers& out) {
    stream_.feed(data, count);
    while (const std::optional<FrameBytes> frame = stream_.next())
        if (std::optional<LinkAnswer> answer = reader_.read(*frame)) out.push_back(std::move(*answer));
    // Nobody reads the bytes a resynchronising policy gives up; they must not pile up.
    stream_.takeSkipped();
}

}  // namespace liftdesk
