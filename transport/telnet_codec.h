#pragma once
// The Telnet framing under an rfc2217:// line (RFC 854, 855, 856, 858 and 2217): the command
// numbers, the encoder (0xFF doubled in data, negotiations, subnegotiations) and the decoder that
// takes commands and subnegotiations out of received bytes, across any read boundaries. No I/O:
// Rfc2217Line feeds it what the connection gave and sends what it makes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace liftdesk::telnet {

using Bytes = std::vector<std::uint8_t>;

// Commands (RFC 854).
enum : std::uint8_t {
    kSe = 240,    // end of subnegotiation
    kNop = 241,
    kSb = 250,    // start of subnegotiation
    kWill = 251,
    kWont = 252,
    kDo = 253,
    kDont = 254,
    kIac = 255,   // "interpret as command"; doubled, a data byte 0xFF
};

// Options (RFC 856, 858, 2217).
enum : std::uint8_t {
    kOptionBinary = 0,
    kOptionEcho = 1,
    kOptionSuppressGoAhead = 3,
    kOptionComPort = 44,
};

// COM-PORT-OPTION subnegotiation commands, client to server; the server answers each with the
// number plus kServerReply.
enum : std::uint8_t {
    kSetBaudRate = 1,
    kSetDataSize = 2,
    kSetParity = 3,
    kSetStopSize = 4,
    kSetControl = 5,
    kNotifyLineState = 6,
    kNotifyModemState = 7,
    kFlowControlSuspend = 8,
    kFlowControlResume = 9,
    kPurgeData = 12,
    kServerReply = 100,
};

// Values of SET-PARITY, SET-STOPSIZE and PURGE-DATA used here.
enum : std::uint8_t {
    kParityNone = 1,
    kStopBitsOne = 1,
    kPurgeBoth = 3,  // the access server's receive and transmit buffers
};

// True when `bytes` (at least two of them) begin with a negotiation: IAC WILL, WONT, DO or DONT.
bool startsWithNegotiation(const std::uint8_t* bytes, std::size_t count);

// Appends `count` data bytes to `out` with every 0xFF doubled.
void appendEscaped(const std::uint8_t* data, std::size_t count, Bytes& out);
// IAC `verb` `option`.
void appendNegotiation(std::uint8_t verb, std::uint8_t option, Bytes& out);
// IAC SB `option` payload (0xFF doubled) IAC SE.
void appendSubnegotiation(std::uint8_t option, const Bytes& payload, Bytes& out);
// A COM-PORT-OPTION command with a big-endian value of `width` bytes (1 or 4).
Bytes comPortCommand(std::uint8_t command, std::uint32_t value, int width);

// What the decoder found besides data, in the order it came.
struct Event {
    enum class Kind { Negotiation, Subnegotiation, Command };
    Kind kind = Kind::Command;
    std::uint8_t verb = 0;    // Negotiation: kWill..kDont; Command: the command byte (NOP, GA, ...)
    std::uint8_t option = 0;  // Negotiation and Subnegotiation
    Bytes payload;            // Subnegotiation: the bytes between the option and IAC SE, unescaped
    bool truncated = false;   // Subnegotiation: longer than kPayloadLimit, the rest dropped
};

class Decoder {
public:
    // A subnegotiation keeps at most this many bytes; COM-PORT-OPTION's longest is 5.
    static constexpr std::size_t kPayloadLimit = 64;

    // Takes `count` received bytes; writes the data among them to `data` (room for `count` bytes;
    // it may be `in` itself) and appends the rest to `events`. Returns the data bytes written. A
    // command cut by the end of `in` is completed by the next call.
    std::size_t feed(const std::uint8_t* in, std::size_t count, std::uint8_t* data, std::vector<Event>& events);
    // Between commands: no half-read command or subnegotiation is pending.
    bool idle() const { return state_ == State::Data; }
    void reset() { *this = Decoder{}; }

private:
    enum class State { Data, Iac, Verb, SbOption, SbData, SbIac };
    void endSubnegotiation(std::vector<Event>& events);

    State state_ = State::Data;
    std::uint8_t verb_ = 0;
    Event sb_;
};

}  // namespace liftdesk::telnet
