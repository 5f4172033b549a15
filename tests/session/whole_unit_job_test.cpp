// A whole-unit job's Cancel: on a line that takes nothing (output suspended, a stalled adapter)
// the request whose write is in hand is not tried again; while an answer is awaited, the wait ends.

#include <gtest/gtest.h>

#include <atomic>

#include "tests/support/eventually.h"
#include "session/line_tap.h"
#include "session/whole_unit_job.h"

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
    WholeUnitJob job(tap, WholeUnitTiming{100, kRequestRetries}, {}, {tap.stopper(), tap.goneTeller()});
    running = &job;
    job.setAll({UnitOperation::setFloor(1, "5"), UnitOperation::setFloor(2, "6")});
    job.wait();
    EXPECT_EQ(writes.load(), 1);
    EXPECT_EQ(job.result().end, WholeUnitResult::End::Cancelled);
    EXPECT_EQ(job.result().inFlight, "set floor 1 5");
}

// Cancel while the job waits for an answer that does not come ends that wait at once, not after
// it and its retries.
TEST(WholeUnitJob, CancelEndsTheWaitForAnAnswer) {
    std::atomic<int> writes{0};
    LineTap tap([&](const std::uint8_t*, std::size_t count) {
        ++writes;
        return count;  // taken; the unit never answers
    });
    WholeUnitJob job(tap, WholeUnitTiming{60000, 0}, {}, {tap.stopper(), tap.goneTeller()});
    job.setAll({UnitOperation::setFloor(1, "5"), UnitOperation::setFloor(2, "6")});
    ASSERT_TRUE(test::eventually([&] { return writes.load() == 1; }));
    job.cancel();
    ASSERT_TRUE(test::eventually([&] { return job.finished(); }));
    job.wait();
    EXPECT_EQ(writes.load(), 1);
    EXPECT_EQ(job.result().end, WholeUnitResult::End::Cancelled);
}

}  // namespace
}  // namespace liftdesk
