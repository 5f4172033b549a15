// A whole-unit job's Cancel on a line that takes nothing (output suspended, a stalled adapter):
// the request whose write is in hand is not tried again, and the job ends as cancelled.

#include <gtest/gtest.h>

#include <atomic>

#include "window/line_tap.h"
#include "window/whole_unit_job.h"

namespace liftdesk {
namespace {

TEST(WholeUnitJob, CancelDuringAWriteTheLineDoesNotTakeTriesNoMore) {
    WholeUnitJob* running = nullptr;
    std::atomic<int> writes{0};
    // The line takes nothing; Cancel is pressed while the first write waits.
    LineTap tap([&](const std::uint8_t*, std::size_t) -> std::size_t {
        if (++writes == 1) running->cancel();
        return 0;
    });
    WholeUnitJob job(tap, WholeUnitTiming{100, kRequestRetries}, {});
    running = &job;
    job.setAll({UnitOperation::setFloor(1, "5"), UnitOperation::setFloor(2, "6")});
    job.wait();
    EXPECT_EQ(writes.load(), 1);
    EXPECT_EQ(job.result().end, WholeUnitResult::End::Cancelled);
    EXPECT_EQ(job.result().inFlight, "set floor 1 5");
}

}  // namespace
}  // namespace liftdesk
