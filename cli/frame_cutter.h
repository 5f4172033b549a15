#pragma once
// Cuts a received byte stream into eight-byte frames. Unlike the window's assembler it
// resynchronises: a frame starts only at an accepted lead byte and must carry a valid checksum,
// otherwise the first byte is skipped and the search goes on one byte later.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/frames.h"

namespace liftdesk {

class FrameCutter {
public:
    // Answers only by default; a monitor that also listens to requests accepts both leads.
    explicit FrameCutter(std::vector<std::uint8_t> leads = {kResponseLead});

    void feed(const std::uint8_t* data, std::size_t count);

    // The next frame, or nullopt until more bytes arrive. Skipped bytes are kept for takeSkipped().
    std::optional<FrameBytes> next();

    // The bytes given up since the last call, in order.
    std::vector<std::uint8_t> takeSkipped();

    // Forgets a partial frame and the skipped bytes.
    void reset();

private:
    bool isLead(std::uint8_t byte) const;

    std::vector<std::uint8_t> leads_;
    std::vector<std::uint8_t> pending_;
    std::size_t start_ = 0;  // first byte of pending_ still in play
    std::vector<std::uint8_t> skipped_;
};

}  // namespace liftdesk
