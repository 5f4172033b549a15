// The unit served on a loopback TCP port, in this process, reached through the tool's own TCP
// connection: answers, one client at a time, faults, and the terminal served beside it.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>

#include "transport/tcp_connection.h"
#include "sim/sim_server.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/eventually.h"
#include "tests/support/hex.h"
#ifndef _WIN32
#include "tests/support/pty_pair.h"
#endif

namespace liftdesk {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kQuery12 = "82 02 12 8F FF FF FF A0";
constexpr const char* kQuery12Answer = "63 02 12 8F FF FF FF 60";

// A client of the unit: sends requests, reads what comes back, waiting five seconds at most.
class Client {
public:
    explicit Client(const std::string& name) {
        const Result<Done> opened = connection_.open(name);
        ok_ = opened.ok();
        if (!ok_) failure_ = "cannot connect to " + name + " (" + std::to_string(static_cast<int>(opened.error().code)) + ")";
    }
    bool ok() const { return ok_; }
    std::string failure() const { return failure_; }
    bool send(const std::string& hex) {
        const Bytes b = test::hexBytes(hex);
        return connection_.write(b.data(), b.size()).ok();
    }
    // A hang-up is read too, as the line asks: bytes may still be queued, and the read that finds
    // none marks the connection gone (Windows tells a peer's close as a hang-up, Linux as input).
    Bytes read(std::size_t count) {
        Bytes got;
        const auto inputOrHangUp = [this] {
            const Line::Wait wait = connection_.waitReadable(5000);
            return wait == Line::Wait::Readable || wait == Line::Wait::HungUp;
        };
        while (got.size() < count && inputOrHangUp()) {
            std::uint8_t chunk[64];
            const std::size_t n = connection_.read(chunk, std::min(sizeof chunk, count - got.size()));
            if (n == 0 && connection_.gone()) break;
            got.insert(got.end(), chunk, chunk + n);
        }
        return got;
    }
    // The unit closed the connection (seen within five seconds).
    bool closedByUnit() {
        read(1);
        return connection_.gone();
    }
    void close() { connection_.close(); }

private:
    TcpConnection connection_;
    bool ok_ = false;
    std::string failure_;
};

struct ServedOnTcp {
    test::ScratchDir dir;
    std::mutex logMutex;
    std::vector<std::string> logLines;
    std::unique_ptr<SimServer> server;

    explicit ServedOnTcp(SimOptions options = {}, bool withTerminal = false) {
        EXPECT_TRUE(dir.ok());
        options.listenAddress = "127.0.0.1:0";
        if (withTerminal) options.linkPath = dir.file("unit");
        server = std::make_unique<SimServer>(std::move(options), [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            logLines.push_back(line);
        });
        std::string error;
        EXPECT_TRUE(server->start(error)) << error;
    }
    std::string name() const { return server->listenName(); }
    std::string log() {
        std::lock_guard<std::mutex> lock(logMutex);
        std::string all;
        for (const auto& l : logLines) all += l + "\n";
        return all;
    }
};

TEST(SimServerTcp, ListensOnTheRealPortAndAnswers) {
    ServedOnTcp s;
    ASSERT_EQ(s.name().rfind("tcp://127.0.0.1:", 0), 0u) << s.name();
    EXPECT_NE(s.name(), "tcp://127.0.0.1:0");
    Client client(s.name());
    ASSERT_TRUE(client.ok()) << client.failure();
    ASSERT_TRUE(client.send(kQuery12));
    EXPECT_EQ(client.read(8), test::hexBytes(kQuery12Answer));
    // The state a request changed is what the next one reads.
    ASSERT_TRUE(client.send("82 01 03 BF FF F1 23 DA"));
    EXPECT_EQ(client.read(8).size(), 8u);
    ASSERT_TRUE(client.send("82 02 03 8F FF FF FF 91"));
    EXPECT_EQ(client.read(8), test::hexBytes("63 02 03 BF FF F1 23 59"));
}

// One client at a time, as a converter in TCP server mode: a second is refused (its connection
// closed at once) and the first is served on; once the first has left, the next one is served.
TEST(SimServerTcp, ASecondClientIsRefusedAndTheNextOneAfterTheFirstIsServed) {
    ServedOnTcp s;
    Client first(s.name());
    ASSERT_TRUE(first.ok()) << first.failure();
    ASSERT_TRUE(first.send(kQuery12));
    ASSERT_EQ(first.read(8), test::hexBytes(kQuery12Answer));

    Client second(s.name());
    ASSERT_TRUE(second.ok()) << second.failure();  // the handshake is the system's; then it is closed
    EXPECT_TRUE(second.closedByUnit());
    EXPECT_NE(s.log().find("refused 127.0.0.1:"), std::string::npos) << s.log();

    ASSERT_TRUE(first.send(kQuery12));
    EXPECT_EQ(first.read(8), test::hexBytes(kQuery12Answer));

    first.close();
    Client third(s.name());
    ASSERT_TRUE(third.ok()) << third.failure();
    ASSERT_TRUE(third.send(kQuery12));
    EXPECT_EQ(third.read(8), test::hexBytes(kQuery12Answer));
}

// A client that holds the connection but sends nothing is dropped after --idle-timeout, so a stuck
// client cannot keep the unit from everybody else; the next client is served.
TEST(SimServerTcp, ASilentClientIsDroppedAfterTheIdleTimeout) {
    SimOptions options;
    options.idleTimeoutS = 1;
    ServedOnTcp s(options);
    Client stuck(s.name());
    ASSERT_TRUE(stuck.ok()) << stuck.failure();
    ASSERT_TRUE(stuck.send(kQuery12));
    ASSERT_EQ(stuck.read(8), test::hexBytes(kQuery12Answer));
    EXPECT_TRUE(test::eventually([&] { return stuck.closedByUnit(); }));
    EXPECT_NE(s.log().find("dropped 127.0.0.1:"), std::string::npos) << s.log();
    EXPECT_NE(s.log().find("silent for 1 s (--idle-timeout)"), std::string::npos) << s.log();

    Client next(s.name());
    ASSERT_TRUE(next.ok()) << next.failure();
    ASSERT_TRUE(next.send(kQuery12));
    EXPECT_EQ(next.read(8), test::hexBytes(kQuery12Answer));
}

struct FaultCase {
    const char* name;
    SimOptions options;
    std::size_t bytes;     // what one answer to kQuery12 comes as
    bool answerIsExact;    // those bytes are the plain answer
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

SimOptions with(void (*set)(SimOptions&)) {
    SimOptions o;
    set(o);
    return o;
}

class SimServerTcpFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(SimServerTcpFaults, ShapeTheAnswersAsOnTheTerminal) {
    const FaultCase& c = GetParam();
    ServedOnTcp s(c.options);
    Client client(s.name());
    ASSERT_TRUE(client.ok()) << client.failure();
    ASSERT_TRUE(client.send(kQuery12));
    const Bytes got = client.read(c.bytes);
    ASSERT_EQ(got.size(), c.bytes);
    const Bytes answer = test::hexBytes(kQuery12Answer);
    if (c.answerIsExact) {
        EXPECT_EQ(got, answer);
    } else if (c.bytes == 8) {
        EXPECT_NE(got, answer);  // the checksum spoiled
    } else {
        EXPECT_EQ(Bytes(got.end() - 8, got.end()), answer);  // noise, then the answer
    }
}

INSTANTIATE_TEST_SUITE_P(
    Each, SimServerTcpFaults,
    testing::Values(FaultCase{"Corrupt", with([](SimOptions& o) { o.corruptEvery = 1; }), 8, false},
                    FaultCase{"Split", with([](SimOptions& o) { o.splitMs = 30; }), 8, true},
                    FaultCase{"Noise", with([](SimOptions& o) { o.noise = 5; }), 13, false},
                    FaultCase{"Delay", with([](SimOptions& o) { o.delayMs = 30; }), 8, true},
                    FaultCase{"Paced", with([](SimOptions& o) { o.baud = 9600; }), 8, true}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(SimServerTcp, SilentAnswersNothingYetTheStateChanges) {
    SimOptions options;
    options.silent = true;
    ServedOnTcp s(options);
    Client client(s.name());
    ASSERT_TRUE(client.ok()) << client.failure();
    ASSERT_TRUE(client.send("82 01 03 BF FF F1 23 DA"));
    // The next request's answer would come first if the unit answered: it does not.
    ASSERT_TRUE(client.send(kQuery12));
    client.close();
    SimServer& server = *s.server;
    for (int i = 0; i < 500 && server.model().floor(3).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server.model().floor(3), "123");
}

// Both ways in at once: each gets the answers to its own requests, and they share one unit.
TEST(SimServerTcp, ServesTheTerminalBesideTheNetworkClient) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no pseudo-terminals: the unit serves TCP only";
#else
    ServedOnTcp s({}, true);
    test::PtyClient terminal(s.dir.file("unit"));
    ASSERT_TRUE(terminal.ok());
    Client client(s.name());
    ASSERT_TRUE(client.ok()) << client.failure();

    ASSERT_TRUE(client.send("82 01 03 BF FF F1 23 DA"));
    ASSERT_EQ(client.read(8).size(), 8u);
    EXPECT_EQ(terminal.exchange("82 02 03 8F FF FF FF 91"), "63 02 03 BF FF F1 23 59");
    ASSERT_TRUE(client.send(kQuery12));
    EXPECT_EQ(client.read(8), test::hexBytes(kQuery12Answer));
#endif
}

TEST(SimServerTcp, ABadListenAddressIsRefusedWithAReason) {
    for (const char* address : {"127.0.0.1", "::1:0", "127.0.0.1:70000", "host name:1"}) {
        SimOptions options;
        options.listenAddress = address;
        SimServer server(options, [](const std::string&) {});
        std::string error;
        EXPECT_FALSE(server.start(error)) << address;
        EXPECT_NE(error.find("--listen needs HOST:PORT"), std::string::npos) << error;
    }
}

TEST(SimServerTcpOptions, ListenAloneOrBesideLinkAndOneOfThemIsNeeded) {
    std::string error;
    SimOptions o;
    const char* alone[] = {"liftdesk-sim", "--listen", "127.0.0.1:0"};
    ASSERT_EQ(parseSimOptions(3, alone, o, error), SimOptionsParse::Ok) << error;
    EXPECT_EQ(o.listenAddress, "127.0.0.1:0");
    EXPECT_TRUE(o.linkPath.empty());
    const char* both[] = {"liftdesk-sim", "--link", "/tmp/u", "--listen=[::1]:4001"};
    ASSERT_EQ(parseSimOptions(4, both, o, error), SimOptionsParse::Ok) << error;
    EXPECT_EQ(o.listenAddress, "[::1]:4001");
    EXPECT_EQ(o.linkPath, "/tmp/u");
    const char* neither[] = {"liftdesk-sim", "--verbose"};
    EXPECT_EQ(parseSimOptions(2, neither, o, error), SimOptionsParse::Error);
    EXPECT_NE(error.find("or --listen HOST:PORT"), std::string::npos) << error;
}

}  // namespace
}  // namespace liftdesk
