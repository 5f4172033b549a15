#pragma once
// A unit behind a network converter in Telnet mode with the Com Port Control option (RFC 2217),
// one backend of Line, named `rfc2217://HOST:PORT`, on the same TCP code as `tcp://`. The client
// sets the converter's line (speed, 8 data bits, no parity, 1 stop bit) at open and at each speed
// change, and checks the speed the converter reports back. On the connection:
//  - it asks for BINARY both ways and offers COM-PORT-OPTION; of the server's offers it takes
//    BINARY, SUPPRESS-GO-AHEAD and COM-PORT-OPTION and refuses the rest, answering each change of
//    an option's state once (a refusal once per option) and never an answer (no negotiation loops);
//  - data bytes 0xFF are doubled when sent and `FF FF` read as one; commands and subnegotiations
//    are taken out of the data, however the reads cut them;
//  - both of the converter's buffers are purged at open and at each speed change;
//  - NOTIFY-LINESTATE and NOTIFY-MODEMSTATE are taken whenever they come and never reach the data;
//  - it waits for no acknowledgement but the one to SET-BAUDRATE (a converter need not answer
//    the others: ser2net does not answer SET-CONTROL on a pseudo-terminal).

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "transport/line.h"
#include "transport/tcp_connection.h"
#include "transport/telnet_codec.h"

namespace liftdesk {

// The detail of SpeedUnconfirmed when the converter refused COM-PORT-OPTION outright.
inline constexpr const char* kSpeedRefused = "refused";

class Rfc2217Line : public Line {
public:
    // How long open and setSpeed wait for the converter to report the speed it set.
    static constexpr int kSpeedReplyTimeoutMs = 3000;

    explicit Rfc2217Line(int connectTimeoutMs = TcpConnection::kConnectTimeoutMs,
                         int speedReplyTimeoutMs = kSpeedReplyTimeoutMs)
        : tcp_(connectTimeoutMs), speedReplyTimeoutMs_(speedReplyTimeoutMs) {}

    // Connects as TcpConnection::open does (its errors, subject the name), negotiates, purges and
    // sets `speed` (none when 0). Further errors, each leaving the line closed: BadSpeed (detail:
    // the speed asked for) when the converter reports another speed; SpeedUnconfirmed when it
    // refuses COM-PORT-OPTION (detail "refused") or reports no speed within the limit (detail:
    // the limit, "3 s"); ClosedAtOnce when it closes the connection first.
    Result<Done> open(const std::string& name, long speed) override;
    void close() override { tcp_.close(); }
    bool isOpen() const override { return tcp_.isOpen(); }

    Result<Done> write(const std::uint8_t* data, std::size_t count) override;
    // The data among the bytes that arrived; answers the server's negotiations on the way.
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override;
    int waitHandle() const override { return tcp_.waitHandle(); }
    Wait waitReadable(int waitMs, const StopEvent* stop = nullptr) const override { return tcp_.waitReadable(waitMs, stop); }

    // Sets the converter's line to `speed`, purges both buffers and waits for the speed reported
    // back; errors as open's. Not while another thread reads.
    Result<Done> setSpeed(long speed) override;

    bool gone() const override { return tcp_.gone(); }
    std::string name() const override { return tcp_.name(); }
    LineDescription description() const override { return LineDescription{LineKind::Rfc2217, true, true, tcp_.endpoint()}; }
    // The speed the converter last reported for its line; 0 when closed or not yet reported.
    long speed() const override { return isOpen() ? reportedSpeed_.load() : 0; }

    // What the server sent last of its line and modem state (NOTIFY-LINESTATE, -MODEMSTATE).
    std::uint8_t lineState() const { return lineState_.load(); }
    std::uint8_t modemState() const { return modemState_.load(); }

private:
    // Per option, each side's state (RFC 1143 without its queue): enabled, asked for by us and
    // not yet answered, and how often we answered the server.
    struct Option {
        bool enabled = false;
        bool asked = false;
        int answers = 0;
    };
    // The most answers one option gets on one side: a server that keeps changing its mind is
    // ignored from then on.
    static constexpr int kAnswerLimit = 4;

    Result<Done> negotiate();
    Result<Done> applySpeed(long speed);
    // Reads and handles what arrives until the speed is reported, the option refused, the
    // connection lost or the limit passed; the data read meanwhile, up to the end of the read
    // that brought the report, is dropped (it is what the purge is for).
    Result<Done> awaitSpeedReply(long speed);
    std::size_t readDecoded(std::uint8_t* buffer, std::size_t capacity);
    void handle(const telnet::Event& event);
    void answerNegotiation(std::uint8_t verb, std::uint8_t option);
    void send(const telnet::Bytes& bytes);
    void ask(std::uint8_t verb, std::uint8_t option);
    Error fail(ErrorCode code, std::string detail) const;

    TcpConnection tcp_;
    const int speedReplyTimeoutMs_;
    telnet::Decoder decoder_;
    std::vector<telnet::Event> events_;
    std::array<Option, 256> ours_{};    // WILL/WONT: what we do
    std::array<Option, 256> theirs_{};  // DO/DONT: what the server does
    bool comPortRefused_ = false;
    bool speedReported_ = false;
    std::atomic<long> reportedSpeed_{0};
    std::atomic<std::uint8_t> lineState_{0};
    std::atomic<std::uint8_t> modemState_{0};
};

}  // namespace liftdesk
