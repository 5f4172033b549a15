#pragma once
// The one way bytes reach the window's line. Every write runs as a task on the link's thread
// (LinkLine), in the order it was handed over, so no two writes overlap and none meets an open or
// a close; the line is written nowhere else. The window hands a built frame (or raw data) over and
// learns the outcome afterwards; the whole-unit job hands each request over and waits for it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "session/line_tap.h"
#include "session/link_line.h"

namespace liftdesk {

class LinkWriter {
public:
    explicit LinkWriter(LinkLine& line) : line_(line) {}

    // Hands `bytes` to the link's thread, where `written` runs right after the write with whether
    // the line took them whole. True when handed over (with a link thread) or, without one, when
    // written whole.
    bool handOver(std::vector<std::uint8_t> bytes, std::function<void(bool whole)> written);

    // Any thread but the link's: writes through the link's thread and waits until the write has
    // ended. The count written when the line took all bytes, else 0 (also when the link's thread
    // ended before the write ran). No outcome reaches the window: the caller reports.
    std::size_t writeAndWait(const std::uint8_t* data, std::size_t count);
    // writeAndWait as the writer of a LineTap (the whole-unit job's line).
    LineTap::Writer tapWriter();

private:
    LinkLine& line_;
};

}  // namespace liftdesk
