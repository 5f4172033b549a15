#pragma once
// liftctl --trace (-v): every frame sent and received, with its time and its meaning, on the error
// stream, so a technician sees the exchange as a line monitor would show it:
//
//   14:03:07.512 -> 82 02 12 8F FF FF FF A0  request get floor 12
//   14:03:07.530 <- 63 02 12 BF FF F1 23 2A  answer to get floor 12: 123
//   14:03:08.031 <- 5A 17  formed no frame
//
// A decorator of the line: the pairing above it is unchanged. Received bytes are cut into frames
// here too (either lead byte, resynchronising); bytes that form none are shown when a frame
// follows them or when a wait ends with nothing more, as when no answer comes.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "client/transport.h"
#include "protocol/frame_stream.h"

namespace liftdesk {

class TrafficTrace : public Transport {
public:
    using Stamp = std::function<std::string()>;

    // `stamp` gives each line's time; empty: the local time of day to the millisecond.
    TrafficTrace(std::unique_ptr<Transport> line, std::ostream& out, Stamp stamp = {});

    bool send(const std::uint8_t* data, std::size_t count) override;
    Error sendError() const override { return line_->sendError(); }
    Error goneError() const override { return line_->goneError(); }
    std::string lockLessOpener() const override { return line_->lockLessOpener(); }
    long receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) override;

private:
    void print(const char* direction, const std::string& hex, const std::string& meaning);
    void printUnframed(bool waitEnded);

    std::unique_ptr<Transport> line_;
    std::ostream& out_;
    Stamp stamp_;
    FrameStream cutter_;
};

// "14:03:07.512": the local time of day.
std::string timeOfDayStamp();

}  // namespace liftdesk
