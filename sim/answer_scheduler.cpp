#include "sim/answer_scheduler.h"

#include <algorithm>

namespace liftdesk {

AnswerScheduler::AnswerScheduler(const SimOptions& options, std::uint32_t seed) : options_(options), random_(seed) {
    // Ten bits a byte: start bit, eight data bits, stop bit.
    if (options_.baud > 0)
        byteTime_ = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(10'000'000'000LL / options_.baud));
}

ScheduledAnswer AnswerScheduler::schedule(const ResponseFrame& answer, Clock::time_point now) {
    ScheduledAnswer out;
    out.frame = answer;
    FrameBytes& frame = out.frame.bytes;
    ++answers_;
    if (options_.corruptEvery > 0 && answers_ % static_cast<std::uint64_t>(options_.corruptEvery) == 0) {
        frame[7] = static_cast<std::uint8_t>(~frame[7]);
        out.corrupted = true;
    }

    std::vector<std::uint8_t> bytes;
    std::uniform_int_distribution<int> anyByte(0, 255);
    for (int i = 0; i < options_.noise; ++i) bytes.push_back(static_cast<std::uint8_t>(anyByte(random_)));
    // The split falls in the middle of the frame, so the first part alone is never a whole frame.
    const std::size_t splitAt = options_.splitMs > 0 ? bytes.size() + kFrameSize / 2 : 0;
    bytes.insert(bytes.end(), frame.begin(), frame.end());

    // Paced by answer, not by byte: each piece is written once, when its last byte would have left
    // a line of that speed (one wake-up an answer, two for a split one), so that the pacing costs
    // no timer per byte and the whole answer arrives when a real line would have delivered it.
    Clock::time_point cursor = std::max(now + std::chrono::milliseconds(options_.delayMs), lineFreeAt_);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool newPiece = i == 0 || i == splitAt;
        if (i != 0 && i == splitAt) cursor += std::chrono::milliseconds(options_.splitMs);
        cursor += byteTime_;
        if (newPiece) out.chunks.push_back({cursor, {}});
        out.chunks.back().due = cursor;
        out.chunks.back().bytes.push_back(bytes[i]);
    }
    lineFreeAt_ = cursor;
    return out;
}

}  // namespace liftdesk
