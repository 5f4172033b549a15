#pragma once
// Random bytes in which no eight consecutive bytes form a valid answer, at any alignment: a byte
// that would complete the checksum after a 0x63 lead seven bytes back is drawn differently. So a
// unit sending this shows nothing, however the receiver cuts it, and anything shown is a fault.

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

#include "protocol/frames.h"

namespace liftdesk::test {

class GarbageStream {
public:
    explicit GarbageStream(std::uint32_t seed) : random_(seed) {}

    void fill(std::uint8_t* out, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) out[i] = next();
    }

private:
    std::uint8_t next() {
        auto byte = static_cast<std::uint8_t>(random_());
        // last_ holds the seven bytes before this one, oldest at `oldest_`.
        if (seen_ >= last_.size() && last_[oldest_] == kResponseLead) {
            FrameBytes frame{};
            for (std::size_t k = 0; k < last_.size(); ++k) frame[k] = last_[(oldest_ + k) % last_.size()];
            if (byte == frameChecksum(frame)) byte = static_cast<std::uint8_t>(byte + 1);
        }
        last_[oldest_] = byte;
        oldest_ = (oldest_ + 1) % last_.size();
        ++seen_;
        return byte;
    }

    std::minstd_rand random_;
    std::array<std::uint8_t, kFrameSize - 1> last_{};
    std::size_t oldest_ = 0;
    std::size_t seen_ = 0;
};

}  // namespace liftdesk::test
