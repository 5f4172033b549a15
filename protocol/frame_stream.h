#pragma once
// Cuts a received byte stream into eight-byte frames, by a policy: which lead bytes may start a
// frame and whether a bad frame resynchronises (gives up its first byte and the search goes on at
// the next lead byte) or consumes its eight bytes. The window, liftctl and the simulated unit each
// choose theirs; each drops a partial frame after its own silence (dropPartial). Linear in the
// bytes received.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/frames.h"

namespace liftdesk {

struct FramePolicy {
    bool resynchronise = false;
    std::vector<std::uint8_t> leads;  // resynchronising: the bytes a frame may start with

    // Every eight bytes form a frame, whatever they hold; the reader validates them.
    static FramePolicy everyEightBytes() { return {false, {}}; }
    // A frame starts only at one of `leads` and must carry a valid checksum.
    static FramePolicy resynchronising(std::vector<std::uint8_t> leads) { return {true, std::move(leads)}; }
};

class FrameStream {
public:
    explicit FrameStream(FramePolicy policy) : policy_(std::move(policy)) {}

    void feed(const std::uint8_t* data, std::size_t count);

    // The next frame, or nullopt until more bytes arrive. Bytes given up are kept for takeSkipped().
    std::optional<FrameBytes> next();

    // Bytes held towards the next frame.
    std::size_t pending() const { return pending_.size() - start_; }
    // Those bytes themselves.
    std::vector<std::uint8_t> pendingBytes() const {
        return {pending_.begin() + static_cast<std::ptrdiff_t>(start_), pending_.end()};
    }

    // The bytes given up (skipped or dropped) since the last call, in order.
    std::vector<std::uint8_t> takeSkipped();

    // Gives up a partial frame, as after a silence; its bytes count as skipped.
    void dropPartial();

    // Forgets a partial frame and the skipped bytes.
    void reset();

private:
    bool isLead(std::uint8_t byte) const;
    void skip(std::size_t count);

    FramePolicy policy_;
    std::vector<std::uint8_t> pending_;
    std::size_t start_ = 0;  // first byte of pending_ still in play
    std::vector<std::uint8_t> skipped_;
};

}  // namespace liftdesk
