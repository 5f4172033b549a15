// A failure is built by name: each family's factory sets its subject, each with*() one fact, and
// nothing else changes; a list of positional fields does not compile.

#include <gtest/gtest.h>

#include <type_traits>

#include "base/result.h"

namespace liftdesk {
namespace {

// Compile-time checks and two tests pin down how a failure value is built: facts go in through
// named calls, and those not given keep neutral defaults. As an aggregate, it would accept a
// braced list in which two neighbouring strings could be swapped unnoticed.
static_assert(!std::is_aggregate_v<Error>, "an Error is built by name, never from a list of positional fields");
// Tests implicit conversion only, so the explicit construction of bare below still compiles.
static_assert(!std::is_convertible_v<ErrorCode, Error>, "a code becomes an Error only when asked");

TEST(Error, EachFamilyNamesItsSubjectAndEachFactItsField) {
    // The four texts differ, so a setter that fills the wrong field fails a check below.
    const Error line = Error::line(ErrorCode::PermissionDenied, "/dev/ttyUSB0")
                           .withSystemError(13)
                           .withGroup("dialout")
                           .withHolder("minicom (pid 12)")
                           .withDetail("udev");
    EXPECT_EQ(line.code, ErrorCode::PermissionDenied);
    EXPECT_EQ(line.subject, "/dev/ttyUSB0");
    EXPECT_EQ(line.systemError, 13);
    EXPECT_EQ(line.group, "dialout");
    EXPECT_EQ(line.holder, "minicom (pid 12)");
    EXPECT_EQ(line.detail, "udev");

    // The code says what happened to the request; the cause carries a second code saying why.
    const Error request = Error::request(ErrorCode::RequestUnsent, "get floor 3").withCause(ErrorCode::WriteTimedOut);
    EXPECT_EQ(request.subject, "get floor 3");
    EXPECT_EQ(request.cause, ErrorCode::WriteTimedOut);
    EXPECT_EQ(Error::request(ErrorCode::Interrupted).subject, "") << "a stop between requests names none";

    const Error file = Error::file(ErrorCode::FileHardLinked, "unit.ini").withLinks(2);
    EXPECT_EQ(file.subject, "unit.ini");
    EXPECT_EQ(file.links, 2u);
}

TEST(Error, ACodeAloneLeavesEveryFactEmpty) {
    const Error bare(ErrorCode::LineGone);
    const Error none;
    EXPECT_EQ(bare.code, ErrorCode::LineGone);
    EXPECT_EQ(none.code, ErrorCode::Other);
    for (const Error* e : {&bare, &none}) {
        EXPECT_EQ(e->systemError, 0);
        EXPECT_TRUE(e->subject.empty() && e->group.empty() && e->holder.empty() && e->detail.empty());
        // One nonzero counter is enough to fail this: a waitMs of 5 alone gives 5.
        EXPECT_EQ(e->attempts + e->waitMs + e->unsent + e->passedOver, 0);
        // Other also stands for no cause, so bare keeps it although its own code is LineGone.
        EXPECT_EQ(e->cause, ErrorCode::Other);
        EXPECT_EQ(e->links, 0u);
    }
}

}  // namespace
}  // namespace liftdesk
