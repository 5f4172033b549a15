// The client's view of a Line that stops taking bytes: with a stop, a request the line does not
// take is given up at the stop, unsent; once the line takes bytes again, requests go through.

#include "client/line_transport.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "tests/client/stalling_line.h"

namespace liftdesk {
namespace {

using test::StallingLine;

const std::uint8_t kRequest[] = {0x82, 0x02, 0x12, 0x8F, 0xFF, 0xFF, 0xFF, 0xA0};
const std::vector<std::uint8_t> kRequestBytes(std::begin(kRequest), std::end(kRequest));

struct StalledLink {
    StalledLink() {
        auto owned = std::make_unique<StallingLine>();
        line = owned.get();
        EXPECT_TRUE(line->ready());
        EXPECT_TRUE(stop.create());
        transport = std::make_unique<LineTransport>(std::move(owned), &stop);
    }
    StopEvent stop;
    StallingLine* line = nullptr;
    std::unique_ptr<LineTransport> transport;
};

TEST(StalledLineTransport, AStopEndsASendTheLineDoesNotTakeUnsent) {
    StalledLink link;
    link.line->setWriteStalled(true);
    std::thread stopper([&] { link.stop.signal(); });
    EXPECT_FALSE(link.transport->send(kRequest, sizeof kRequest));
    stopper.join();
    EXPECT_EQ(link.transport->sendError().code, ErrorCode::Interrupted);
    EXPECT_EQ(link.transport->sendError().subject, "/dev/ttyStall");
    EXPECT_EQ(link.line->writes.load(), 0) << "the request was never handed to the line";
}

TEST(StalledLineTransport, ASendGoesThroughOnceTheLineTakesBytesAgain) {
    StalledLink link;
    link.line->setWriteStalled(true);
    link.stop.signal();
    ASSERT_FALSE(link.transport->send(kRequest, sizeof kRequest));
    link.line->setWriteStalled(false);
    link.stop.create();  // a new stop, not signalled
    EXPECT_TRUE(link.transport->send(kRequest, sizeof kRequest));
    EXPECT_EQ(link.line->takeWritten(), kRequestBytes);
}

TEST(StalledLineTransport, WithoutAStopAStalledWriteIsTheLinesTimeOut) {
    auto owned = std::make_unique<StallingLine>();
    StallingLine& line = *owned;
    ASSERT_TRUE(line.ready());
    LineTransport transport(std::move(owned));
    line.setWriteStalled(true);
    EXPECT_FALSE(transport.send(kRequest, sizeof kRequest));
    EXPECT_EQ(transport.sendError().code, ErrorCode::WriteTimedOut);
    EXPECT_EQ(line.writes.load(), 1);
}

}  // namespace
}  // namespace liftdesk
