// The raw TCP connection against listeners on the loopback interface: the contracts it shares
// with the serial port, and each reason a connection fails. No traffic leaves the machine.

#include "cli/line_failure_text.h"
#include "transport/stop_event.h"
#include "transport/tcp_connection.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/loopback_listener.h"

namespace liftdesk {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Failure = ErrorCode;

// The words liftctl gives the failure of an open, "" when it succeeded.
std::string why(const Result<Done>& opened) { return opened ? std::string() : lineFailureText(opened.error()); }
using test::LoopbackListener;

class TcpConnectionTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(listener_.ok()); }

    void connect() {
        const Result<Done> opened = connection_.open(listener_.name());
        ASSERT_TRUE(opened) << why(opened);
        ASSERT_TRUE(listener_.accept());
    }

    // Reads until `count` bytes came or the connection is gone (five seconds at most).
    Bytes receive(std::size_t count) {
        Bytes got;
        while (got.size() < count && connection_.waitReadable(5000) == Line::Wait::Readable) {
            std::uint8_t chunk[64];
            const std::size_t n = connection_.read(chunk, sizeof chunk);
            if (n == 0 && connection_.gone()) break;
            got.insert(got.end(), chunk, chunk + n);
        }
        return got;
    }

    LoopbackListener listener_;
    TcpConnection connection_;
};

TEST_F(TcpConnectionTest, CarriesBytesBothWaysUntouchedWithNoDelay) {
    connect();
    EXPECT_EQ(connection_.endpoint(), "127.0.0.1:" + std::to_string(listener_.port()));
    int noDelay = 0;
    socklen_t size = sizeof noDelay;
    ASSERT_EQ(::getsockopt(connection_.waitHandle(), IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
    EXPECT_NE(noDelay, 0);

    // Every floor frame carries FF FF FF: those bytes must pass as they are.
    const Bytes request = {0x82, 0x02, 0x12, 0x8F, 0xFF, 0xFF, 0xFF, 0xA0};
    EXPECT_TRUE(connection_.write(request.data(), request.size()));
    EXPECT_EQ(listener_.receive(request.size()), request);

    const Bytes answer = {0x83, 0x02, 0x12, 0x30, 0xFF, 0xF1, 0x23, 0x00, 0x11, 0x13};
    ASSERT_TRUE(listener_.send(answer));
    EXPECT_EQ(receive(answer.size()), answer);
    EXPECT_FALSE(connection_.gone());
}

TEST_F(TcpConnectionTest, AStopEventEndsTheWait) {
    connect();
    StopEvent stop;
    ASSERT_TRUE(stop.create());
    stop.signal();
    ASSERT_TRUE(listener_.send(Bytes{0x83}));
    EXPECT_EQ(connection_.waitReadable(-1, &stop), Line::Wait::Stopped) << "the stop wins over input";
    stop.close();
    EXPECT_EQ(receive(1), Bytes{0x83});
}

TEST_F(TcpConnectionTest, ReadReturnsAtOnceWhenNothingIsQueued) {
    connect();
    std::uint8_t buffer[16];
    EXPECT_EQ(connection_.read(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(connection_.gone());
    EXPECT_EQ(connection_.waitReadable(0), Line::Wait::TimedOut);
}

// The converter closing the connection is the same as an unplugged adapter; bytes it sent first
// are still read.
TEST_F(TcpConnectionTest, ThePeerClosingIsDeviceGoneAfterTheLastBytes) {
    connect();
    ASSERT_TRUE(listener_.send({0x01, 0x02}));
    listener_.hangUp();
    EXPECT_EQ(receive(3), (Bytes{0x01, 0x02}));
    EXPECT_TRUE(connection_.gone());

    const std::uint8_t byte = 0x82;
    EXPECT_FALSE(connection_.write(&byte, 1));  // no SIGPIPE either: the test would end here

    const Result<Done> opened = connection_.open(listener_.name());
        ASSERT_TRUE(opened) << why(opened);
    EXPECT_FALSE(connection_.gone());
}

TEST_F(TcpConnectionTest, WritesToAPeerThatWentAwayFailWithoutASignal) {
    connect();
    listener_.hangUp();
    const Bytes frame(8, 0x82);
    bool taken = true;
    // The first write may still be taken; a later one meets the reset.
    for (int i = 0; i < 50 && taken; ++i) taken = connection_.write(frame.data(), frame.size()).ok();
    EXPECT_FALSE(taken);
    EXPECT_TRUE(connection_.gone());
}

TEST_F(TcpConnectionTest, CloseEndsTheConnectionForThePeer) {
    connect();
    connection_.close();
    EXPECT_FALSE(connection_.isOpen());
    EXPECT_EQ(connection_.waitHandle(), -1);
    EXPECT_TRUE(listener_.clientClosed());
    connection_.close();  // twice is harmless
}

struct FailureCase {
    const char* what;
    std::string name;
    Failure failure;
    const char* saying;
};

// A port on which nothing listens: a listener opened and closed again leaves its port free.
std::string freeLoopbackName() {
    LoopbackListener gone;
    return gone.name();
}

TEST(TcpConnectionFailure, EachReasonIsNamed) {
    const FailureCase cases[] = {
        {"nothing listens", freeLoopbackName(), Failure::ConnectionRefused, "refused the connection"},
        {"reserved name", "tcp://converter.invalid:4001", Failure::NameNotFound,
         "The host name \"converter.invalid\" is not known"},
        {"reserved name, any case", "tcp://UNIT.Invalid.:4001", Failure::NameNotFound, "is not known"},
        {"bad form", "tcp://converter", Failure::BadAddress, "the port is missing"},
        {"bad port", "tcp://127.0.0.1:70000", Failure::BadAddress, "outside 1 to 65535"},
    };
    for (const FailureCase& c : cases) {
        TcpConnection connection;
        const Result<Done> opened = connection.open(c.name);
        ASSERT_FALSE(opened) << c.what;
        EXPECT_FALSE(connection.isOpen()) << c.what;
        EXPECT_EQ(opened.error().code, c.failure) << c.what;
        EXPECT_NE(why(opened).find(c.saying), std::string::npos) << c.what << ": " << why(opened);
    }
}

TEST(TcpConnectionFailure, AHostNameFromTheHostsFileResolves) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.ok());
    TcpConnection connection;
    // "localhost" comes from the hosts file; its IPv6 address, if tried first, is refused and the
    // next address is tried.
    const Result<Done> opened = connection.open("tcp://localhost:" + std::to_string(listener.port()));
    EXPECT_TRUE(opened) << why(opened);
}

// A listener whose queue is full drops further connection requests, as a converter that is off or
// an address where nothing answers does: the connect runs into its time-out. Each attempt fills one
// more place, so one of the first few must time out.
TEST(TcpConnectionFailure, AnAddressThatDoesNotAnswerTimesOut) {
    LoopbackListener full(0);
    ASSERT_TRUE(full.ok());
    std::vector<std::unique_ptr<TcpConnection>> held;
    bool timedOut = false;
    for (int attempt = 0; attempt < 8 && !timedOut; ++attempt) {
        auto connection = std::make_unique<TcpConnection>(200);
        const Result<Done> opened = connection->open(full.name());
        if (opened) {
            held.push_back(std::move(connection));
            continue;
        }
        EXPECT_EQ(opened.error().code, Failure::TimedOut) << why(opened);
        EXPECT_NE(why(opened).find("did not answer within 200 ms"), std::string::npos) << why(opened);
        EXPECT_FALSE(connection->isOpen());
        timedOut = true;
    }
    EXPECT_TRUE(timedOut);
}

}  // namespace
}  // namespace liftdesk
