// The rfc2217:// line against a scripted converter on the loopback interface: what it negotiates
// and answers, the speed it sets and checks, the data it escapes and unescapes, and each way a
// converter can let it down. The same line against ser2net itself is in tests/converter.

#include "transport/rfc2217_line.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "cli/line_failure_text.h"
#include "tests/support/eventually.h"
#include "tests/support/loopback_listener.h"
#include "transport/tcp_connection.h"

namespace liftdesk {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::LoopbackListener;

// What the client sends at open: WILL COM-PORT-OPTION, WILL BINARY, DO BINARY.
const Bytes kClientOffers{0xFF, 0xFB, 0x2C, 0xFF, 0xFB, 0x00, 0xFF, 0xFD, 0x00};
// The line set to 9600 8N1 and both buffers purged.
const Bytes kSettings9600{0xFF, 0xFA, 0x2C, 0x01, 0x00, 0x00, 0x25, 0x80, 0xFF, 0xF0,  // SET-BAUDRATE 9600
                          0xFF, 0xFA, 0x2C, 0x02, 0x08, 0xFF, 0xF0,                    // SET-DATASIZE 8
                          0xFF, 0xFA, 0x2C, 0x03, 0x01, 0xFF, 0xF0,                    // SET-PARITY NONE
                          0xFF, 0xFA, 0x2C, 0x04, 0x01, 0xFF, 0xF0,                    // SET-STOPSIZE 1
                          0xFF, 0xFA, 0x2C, 0x0C, 0x03, 0xFF, 0xF0};                   // PURGE-DATA both
// What ser2net 4.3 offers on connect: WILL SGA, DO SGA, WILL ECHO, DONT ECHO, DO BINARY, WILL
// BINARY, DO COM-PORT-OPTION.
const Bytes kSer2netOffers{0xFF, 0xFB, 0x03, 0xFF, 0xFD, 0x03, 0xFF, 0xFB, 0x01, 0xFF, 0xFE,
                           0x01, 0xFF, 0xFD, 0x00, 0xFF, 0xFB, 0x00, 0xFF, 0xFD, 0x2C};
// The client's answers to them: DO SGA, WILL SGA, DONT ECHO; the rest answer its own offers.
const Bytes kAnswersToSer2net{0xFF, 0xFD, 0x03, 0xFF, 0xFB, 0x03, 0xFF, 0xFE, 0x01};

Bytes speedReply(std::uint32_t speed) {
    return {0xFF, 0xFA, 0x2C, 0x65, static_cast<std::uint8_t>(speed >> 24), static_cast<std::uint8_t>(speed >> 16),
            static_cast<std::uint8_t>(speed >> 8), static_cast<std::uint8_t>(speed), 0xFF, 0xF0};
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::string why(const Result<Done>& r) { return r ? std::string() : lineFailureText(r.error()); }

class Rfc2217LineTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(listener_.ok()); }

    std::string name() const { return "rfc2217://127.0.0.1:" + std::to_string(listener_.port()); }

    // Opens at `speed` on a thread of its own; the converter's side is the test's.
    std::future<Result<Done>> openAsync(long speed = 9600) {
        return std::async(std::launch::async, [this, speed] { return line_->open(name(), speed); });
    }

    // The converter's side of an open at 9600 as ser2net plays it.
    void openLikeSer2net() {
        auto opened = openAsync();
        ASSERT_TRUE(listener_.accept());
        ASSERT_TRUE(listener_.send(kSer2netOffers));
        EXPECT_EQ(listener_.receive(kClientOffers.size() + kSettings9600.size() + kAnswersToSer2net.size()),
                  joined({kClientOffers, kSettings9600, kAnswersToSer2net}));
        ASSERT_TRUE(listener_.send(speedReply(9600)));
        const Result<Done> result = opened.get();
        ASSERT_TRUE(result) << why(result);
    }

    // Reads until `count` data bytes came or the line is gone.
    Bytes receive(std::size_t count) {
        Bytes got;
        while (got.size() < count && line_->waitReadable(static_cast<int>(test::kPatience.count())) != Line::Wait::TimedOut) {
            std::uint8_t chunk[64];
            const std::size_t n = line_->read(chunk, sizeof chunk);
            got.insert(got.end(), chunk, chunk + n);
            if (n == 0 && line_->gone()) break;
        }
        return got;
    }

    LoopbackListener listener_;
    // A patient wait for the speed: only the test that wants the limit shortens it.
    std::unique_ptr<Rfc2217Line> line_ =
        std::make_unique<Rfc2217Line>(TcpConnection::kConnectTimeoutMs, static_cast<int>(test::kPatience.count()));
};

TEST_F(Rfc2217LineTest, NegotiatesOnceSetsTheLineAndKeepsTheSpeedReported) {
    openLikeSer2net();
    EXPECT_EQ(line_->speed(), 9600);
    EXPECT_EQ(line_->name(), name());
    const LineDescription described = line_->description();
    EXPECT_EQ(described.kind, LineKind::Rfc2217);
    EXPECT_TRUE(described.network && described.speedSettable);
    EXPECT_EQ(described.shownName, "127.0.0.1:" + std::to_string(listener_.port()));
    // The same offers again change nothing: no answer goes out, so the next bytes are the data.
    ASSERT_TRUE(listener_.send(kSer2netOffers));
    ASSERT_TRUE(listener_.send({0x63}));
    EXPECT_EQ(receive(1), Bytes{0x63});
    const Bytes frame{0x82, 0x01, 0x03};
    ASSERT_TRUE(line_->write(frame.data(), frame.size()));
    EXPECT_EQ(listener_.receive(3), frame);
}

TEST_F(Rfc2217LineTest, DoublesFfWhenSendingAndReadsFfFfAsOneAroundNotices) {
    openLikeSer2net();
    const Bytes frame{0x82, 0x01, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0x7C};
    ASSERT_TRUE(line_->write(frame.data(), frame.size()));
    EXPECT_EQ(listener_.receive(12), (Bytes{0x82, 0x01, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7C}));

    // An answer full of 0xFF, a line state and a modem state notice in its middle, sent in pieces
    // that cut the doubled bytes and the notices.
    const Bytes sent{0x63, 0x01, 0xFF, 0xFF, 0xFF, 0xFA, 0x2C, 0x6A, 0x60, 0xFF, 0xF0, 0xFF, 0xFF,
                     0xFF, 0xFA, 0x2C, 0x6B, 0xB0, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0x10};
    for (std::size_t at = 0; at < sent.size(); at += 3) {
        ASSERT_TRUE(listener_.send(Bytes(sent.begin() + static_cast<long>(at),
                                         sent.begin() + static_cast<long>(std::min(at + 3, sent.size())))));
    }
    EXPECT_EQ(receive(7), (Bytes{0x63, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x10}));
    EXPECT_EQ(line_->lineState(), 0x60);
    EXPECT_EQ(line_->modemState(), 0xB0);
}

TEST_F(Rfc2217LineTest, RefusesOtherOptionsOnceAndLeavesRepeatsUnanswered) {
    openLikeSer2net();
    // DO ECHO, WILL TERMINAL-TYPE, DO NAWS: refused; sent again: not answered again.
    const Bytes offers{0xFF, 0xFD, 0x01, 0xFF, 0xFB, 0x18, 0xFF, 0xFD, 0x1F};
    ASSERT_TRUE(listener_.send(offers));
    ASSERT_TRUE(listener_.send(offers));
    ASSERT_TRUE(listener_.send({0x63}));
    EXPECT_EQ(receive(1), Bytes{0x63});
    EXPECT_EQ(listener_.receive(9), (Bytes{0xFF, 0xFC, 0x01, 0xFF, 0xFE, 0x18, 0xFF, 0xFC, 0x1F}));
    // Switched off after the fact (WONT SGA): acknowledged once with DONT, then nothing more.
    ASSERT_TRUE(listener_.send(joined({{0xFF, 0xFC, 0x03}, {0xFF, 0xFC, 0x03}, {0x64}})));
    EXPECT_EQ(receive(1), Bytes{0x64});
    const Bytes mark{0x82};
    ASSERT_TRUE(line_->write(mark.data(), mark.size()));
    EXPECT_EQ(listener_.receive(4), (Bytes{0xFF, 0xFE, 0x03, 0x82}));
}

// A server that keeps switching an option on and off gets a bounded number of answers: no loop.
TEST_F(Rfc2217LineTest, AServerThatKeepsChangingItsMindIsAnsweredABoundedNumberOfTimes) {
    openLikeSer2net();
    Bytes flips;
    for (int i = 0; i < 50; ++i) flips.insert(flips.end(), {0xFF, 0xFC, 0x03, 0xFF, 0xFB, 0x03});  // WONT SGA, WILL SGA
    flips.push_back(0x63);
    ASSERT_TRUE(listener_.send(flips));
    EXPECT_EQ(receive(1), Bytes{0x63});
    const Bytes mark{0x82};
    ASSERT_TRUE(line_->write(mark.data(), mark.size()));
    // DONT, DO, DONT (the answers SGA had left after the one at open), then the data.
    EXPECT_EQ(listener_.receive(10), (Bytes{0xFF, 0xFE, 0x03, 0xFF, 0xFD, 0x03, 0xFF, 0xFE, 0x03, 0x82}));
}

TEST_F(Rfc2217LineTest, ChangesSpeedWhileOpenAndWaitsForTheReport) {
    openLikeSer2net();
    auto changed = std::async(std::launch::async, [this] { return line_->setSpeed(19200); });
    EXPECT_EQ(listener_.receive(10), (Bytes{0xFF, 0xFA, 0x2C, 0x01, 0x00, 0x00, 0x4B, 0x00, 0xFF, 0xF0}));
    EXPECT_EQ(listener_.receive(24).size(), 24u);  // 8N1 and the purge, as at open
    // A late data byte of the old speed before the report is dropped with it.
    ASSERT_TRUE(listener_.send(joined({{0x55}, speedReply(19200)})));
    const Result<Done> result = changed.get();
    ASSERT_TRUE(result) << why(result);
    EXPECT_EQ(line_->speed(), 19200);
    ASSERT_TRUE(listener_.send({0x63}));
    EXPECT_EQ(receive(1), Bytes{0x63});
}

// Each way a converter fails the open: the words liftctl gives it, and the line left closed.
TEST_F(Rfc2217LineTest, AConverterThatDoesNotSetTheLineFailsTheOpen) {
    const struct {
        const char* what;
        Bytes reply;  // sent once the client's settings came; empty: hang up instead
        bool hangUp;
        ErrorCode code;
        const char* words;
    } cases[] = {
        {"never answers SET-BAUDRATE", {}, false, ErrorCode::SpeedUnconfirmed, "did not confirm the line speed within 300 ms"},
        {"refuses COM-PORT-OPTION", {0xFF, 0xFE, 0x2C}, false, ErrorCode::SpeedUnconfirmed, "refused to set the line"},
        {"reports another speed", speedReply(4800), false, ErrorCode::BadSpeed, "cannot set its line to 9600 bit/s"},
        {"closes the connection", {}, true, ErrorCode::ClosedAtOnce, "closed the connection at once"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool waitsForTheLimit = c.reply.empty() && !c.hangUp;
        line_ = std::make_unique<Rfc2217Line>(TcpConnection::kConnectTimeoutMs,
                                              waitsForTheLimit ? 300 : static_cast<int>(test::kPatience.count()));
        auto opened = openAsync();
        ASSERT_TRUE(listener_.accept());
        EXPECT_EQ(listener_.receive(kClientOffers.size() + kSettings9600.size()), joined({kClientOffers, kSettings9600}));
        if (c.hangUp) {
            listener_.hangUp();
        } else if (!c.reply.empty()) {
            ASSERT_TRUE(listener_.send(c.reply));
        }
        const Result<Done> result = opened.get();
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, c.code);
        EXPECT_EQ(result.error().subject, name());
        EXPECT_NE(lineFailureText(result.error()).find(c.words), std::string::npos) << lineFailureText(result.error());
        EXPECT_FALSE(line_->isOpen());
    }
}

TEST_F(Rfc2217LineTest, AConverterClosingMidFrameLeavesThePartAndTheLineGone) {
    openLikeSer2net();
    ASSERT_TRUE(listener_.send({0x63, 0x01, 0xFF, 0xFF, 0x03}));
    listener_.hangUp();
    EXPECT_EQ(receive(8), (Bytes{0x63, 0x01, 0xFF, 0x03}));
    EXPECT_TRUE(line_->gone());
    const Bytes frame{0x82};
    EXPECT_FALSE(line_->write(frame.data(), frame.size()));
}

// Over tcp://, a converter whose first bytes are a negotiation is named, however they are cut;
// 0xFF bytes later in the stream are data.
TEST(TcpConnectionTelnet, AConverterThatBeginsWithNegotiationIsTakenAsTelnet) {
    const struct {
        const char* what;
        std::vector<Bytes> sends;
        bool telnet;
    } cases[] = {
        {"ser2net's offers", {kSer2netOffers}, true},
        {"the first two bytes apart", {{0xFF}, {0xFD, 0x03}}, true},
        {"DONT first", {{0xFF, 0xFE, 0x01}}, true},
        {"a frame with 0xFF later on", {{0x63, 0xFF, 0xFB, 0x01}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackListener listener;
        ASSERT_TRUE(listener.ok());
        TcpConnection connection;
        ASSERT_TRUE(connection.open(listener.name()));
        ASSERT_TRUE(listener.accept());
        std::size_t sent = 0;
        for (const Bytes& b : c.sends) {
            ASSERT_TRUE(listener.send(b));
            sent += b.size();
        }
        std::size_t passed = 0;
        ASSERT_TRUE(test::eventually([&] {
            std::uint8_t chunk[64];
            passed += connection.read(chunk, sizeof chunk);
            return connection.gone() || passed == sent;
        }));
        EXPECT_EQ(connection.telnetSeen(), c.telnet);
        EXPECT_EQ(connection.gone(), c.telnet);
    }
}

}  // namespace
}  // namespace liftdesk
