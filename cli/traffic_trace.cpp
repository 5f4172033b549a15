/*
 * Wraps a line and prints what passes over it, one printed line per frame or run of odd bytes,
 * while handing data and results on unchanged. Sent data is explained straight away; received
 * bytes may arrive in pieces, so cutter_ collects them across calls and receive prints what can be
 * cut from them. The caller gets its bytes as they came, not as frames.
 */
#include "cli/traffic_trace.h"

#include "base/local_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <ostream>

#include "client/frame_meaning.h"

namespace liftdesk {

std::string timeOfDayStamp() { return timeOfDayText(); }

TrafficTrace::TrafficTrace(std::unique_ptr<Transport> line, std::ostream& out, Stamp stamp)
    : line_(std::move(line)),
      out_(out),
      stamp_(stamp ? std::move(stamp) : Stamp(timeOfDayStamp)),
      cutter_(FramePolicy::resynchronising({kResponseLead, kRequestLead})) {}

void TrafficTrace::print(const char* direction, const std::string& hex, const std::string& meaning) {
    // Whole lines, one at a time: find traces several ports from several threads onto one stream.
    static std::mutex oneLineAtATime;
    // Built before the lock is taken, so a slow stamp holds up no other port; lines from two ports
    // can therefore appear slightly out of time order.
    const std::string line = stamp_() + ' ' + direction + ' ' + hex + "  " + meaning + '\n';
    const std::lock_guard<std::mutex> lock(oneLineAtATime);
    out_ << line << std::flush;
}

bool TrafficTrace::send(const std::uint8_t* data, std::size_t count) {
    // Sent first, so that the printed line can tell whether the line took it.
    const bool sent = line_->send(data, count);
    std::string meaning = "not a whole frame";
    if (count == kFrameSize) {
        FrameBytes frame;
        std::copy(data, data + count, frame.begin());
        meaning = describeMeaning(decodeFrame(frame));
    }
    if (!sent)
        meaning += line_->sendError().code == ErrorCode::Interrupted ? " (not sent: interrupted while the line took nothing)"
                                                                     : " (not sent: the line did not take it)";
    print("->", bytesToHex(data, count), meaning);
    return sent;
}

void TrafficTrace::printUnframed(bool waitEnded) {
    const std::vector<std::uint8_t> skipped = cutter_.takeSkipped();
    if (!skipped.empty()) print("<-", bytesToHex(skipped.data(), skipped.size()), "formed no frame");
    if (!waitEnded) return;
    // Held towards a frame that has not come whole (yet): shown, and kept in case the rest follows.
    const std::vector<std::uint8_t> partial = cutter_.pendingBytes();
    if (!partial.empty()) print("<-", bytesToHex(partial.data(), partial.size()), "part of a frame, no more came");
}

long TrafficTrace::receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) {
    const long n = line_->receive(buffer, capacity, waitMs);
    if (n > 0) {
        cutter_.feed(buffer, static_cast<std::size_t>(n));
        while (const std::optional<FrameBytes> frame = cutter_.next()) {
            // Skipped bytes came before this frame, so they are printed before it.
            printUnframed(false);
            print("<-", frameToHex(*frame), describeMeaning(decodeFrame(*frame)));
        }
        printUnframed(false);
    } else if (n == 0 && waitMs != 0) {
        // A zero wait is only a look at the line, so it does not count as an ended wait.
        printUnframed(true);
    } else if (n < 0) {
        printUnframed(true);
        out_ << stamp_() << " -- the line closed" << std::endl;
    }
    return n;
}

}  // namespace liftdesk
