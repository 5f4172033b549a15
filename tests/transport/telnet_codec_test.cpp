// The Telnet codec under rfc2217:// lines: what the decoder makes of received bytes however the
// reads cut them, and what the encoder sends.
#include "transport/telnet_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace liftdesk::telnet {
namespace {

// One event as text, to compare whole sequences: "WILL 3", "SB 44: 6A 03", "CMD 241".
std::string eventText(const Event& e) {
    switch (e.kind) {
    case Event::Kind::Negotiation: {
        static const char* const verbs[] = {"WILL", "WONT", "DO", "DONT"};
        // Relies on the four verbs having consecutive codes from kWill in the order of the table:
        // 0xFD - 0xFB = 2 gives "DO".
        return std::string(verbs[e.verb - kWill]) + " " + std::to_string(e.option);
    }
    case Event::Kind::Subnegotiation: {
        std::string text = "SB " + std::to_string(e.option) + ":";
        // Room for a space, two hex digits and the closing zero.
        char hex[4];
        for (std::uint8_t b : e.payload) {
            std::snprintf(hex, sizeof hex, " %02X", b);
            text += hex;
        }
        // The dots mark a payload that the decoder cut short, so a truncated event can't compare
        // equal to a whole one.
        return text + (e.truncated ? " ..." : "");
    }
    case Event::Kind::Command: break;
    }
    return "CMD " + std::to_string(e.verb);
}

// What one run of the decoder gave: the data bytes left once commands are taken out, and the
// events as text in the order they came.
struct Decoded {
    Bytes data;
    std::vector<std::string> events;
};

// Feeds `in` in pieces that end at each of `cuts` (positions into `in`).
Decoded decodeInPieces(const Bytes& in, const std::vector<std::size_t>& cuts) {
    // One decoder serves all the pieces, because it has to remember a command that a cut splits.
    // The event list is likewise shared by the calls and not cleared between them.
    Decoder decoder;
    Decoded out;
    std::vector<Event> events;
    std::size_t from = 0;
    std::vector<std::size_t> ends = cuts;
    // The end of the input closes the last piece. The cuts must be ascending and no larger than
    // in.size(), or the iterators below would run backwards or past the end.
    ends.push_back(in.size());
    for (std::size_t end : ends) {
        Bytes piece(in.begin() + static_cast<long>(from), in.begin() + static_cast<long>(end));
        // Decoded in place, as the line does.
        const std::size_t n = decoder.feed(piece.data(), piece.size(), piece.data(), events);
        // feed() returns how many data bytes it left at the front of the piece; what lies behind
        // them is stale input.
        out.data.insert(out.data.end(), piece.begin(), piece.begin() + static_cast<long>(n));
        from = end;
    }
    for (const Event& e : events) out.events.push_back(eventText(e));
    return out;
}

// One input with the data and events expected from it. `idleAfter` is false where the input stops
// in the middle of a command.
struct DecodeCase {
    const char* what;
    Bytes in;
    Bytes data;
    std::vector<std::string> events;
    bool idleAfter = true;
};

class TelnetDecoding : public ::testing::TestWithParam<DecodeCase> {};

// Whole, cut in two at every position, and one byte at a time: the same data and events.
TEST_P(TelnetDecoding, GivesTheSameDataAndCommandsWhereverTheReadsAreCut) {
    const DecodeCase& c = GetParam();
    // Starts with one empty set of cuts, which feeds the input whole. An input of 5 bytes gives 8
    // sets: the whole, 6 single cuts at 0 to 5, and one with cuts at 1, 2, 3 and 4.
    std::vector<std::vector<std::size_t>> cutSets{{}};
    // The cuts at 0 and at the full size make an empty first or last piece, so feeding zero bytes
    // is covered too.
    for (std::size_t at = 0; at <= c.in.size(); ++at) cutSets.push_back({at});
    std::vector<std::size_t> everyByte;
    for (std::size_t at = 1; at < c.in.size(); ++at) everyByte.push_back(at);
    cutSets.push_back(everyByte);
    for (const auto& cuts : cutSets) {
        const Decoded got = decodeInPieces(c.in, cuts);
        // A whole feed and a cut at 0 both print position 0; the number of cuts tells them apart.
        EXPECT_EQ(got.data, c.data) << c.what << ", cut at " << (cuts.empty() ? 0 : cuts[0]) << " (" << cuts.size() << " cuts)";
        EXPECT_EQ(got.events, c.events) << c.what << ", cut at " << (cuts.empty() ? 0 : cuts[0]) << " (" << cuts.size() << " cuts)";
    }
    // decodeInPieces() keeps its decoder to itself, so a fresh one is fed the whole input to check
    // idle(). It works on a copy because decoding in place overwrites the input.
    Decoder decoder;
    Bytes in = c.in;
    std::vector<Event> events;
    decoder.feed(in.data(), in.size(), in.data(), events);
    EXPECT_EQ(decoder.idle(), c.idleAfter) << c.what;
}

// In these inputs FF FA opens a subnegotiation and FF F0 closes it. The byte after FF FA is the
// option, 0x2C = 44, and isn't part of the payload. Outside a subnegotiation FF F0 is a plain
// command, "CMD 240".
INSTANTIATE_TEST_SUITE_P(
    Cases, TelnetDecoding,
    ::testing::Values(
        DecodeCase{"plain data", {0x63, 0x01, 0x02, 0x00, 0x7F}, {0x63, 0x01, 0x02, 0x00, 0x7F}, {}},
        DecodeCase{"a doubled FF is one data byte", {0x63, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, {0x63, 0xFF, 0xFF, 0x01}, {}},
        DecodeCase{"negotiations among data",
                   {0x63, 0xFF, 0xFB, 0x03, 0x01, 0xFF, 0xFD, 0x00, 0xFF, 0xFC, 0x01, 0xFF, 0xFE, 0x2C, 0x02},
                   {0x63, 0x01, 0x02},
                   {"WILL 3", "DO 0", "WONT 1", "DONT 44"}},
        DecodeCase{"what ser2net sends on connect",
                   {0xFF, 0xFB, 0x03, 0xFF, 0xFD, 0x03, 0xFF, 0xFB, 0x00, 0xFF, 0xFD, 0x00, 0xFF, 0xFD, 0x2C},
                   {},
                   {"WILL 3", "DO 3", "WILL 0", "DO 0", "DO 44"}},
        DecodeCase{"a line state notice with a doubled FF inside, between data",
                   {0x63, 0xFF, 0xFA, 0x2C, 0x6A, 0xFF, 0xFF, 0xFF, 0xF0, 0x64},
                   {0x63, 0x64},
                   {"SB 44: 6A FF"}},
        DecodeCase{"the speed reported back",
                   {0xFF, 0xFA, 0x2C, 0x65, 0x00, 0x00, 0x25, 0x80, 0xFF, 0xF0},
                   {},
                   {"SB 44: 65 00 00 25 80"}},
        DecodeCase{"commands without an option", {0x01, 0xFF, 0xF1, 0x02, 0xFF, 0xF9, 0xFF, 0xF0}, {0x01, 0x02},
                   {"CMD 241", "CMD 249", "CMD 240"}},
        DecodeCase{"a subnegotiation cut off by a negotiation is dropped",
                   {0xFF, 0xFA, 0x2C, 0x6A, 0x10, 0xFF, 0xFB, 0x01, 0x05},
                   {0x05},
                   {"WILL 1"}},
        DecodeCase{"an over-long subnegotiation keeps its first bytes",
                   [] {
                       Bytes b{0xFF, 0xFA, 0x2C};
                       // 70 payload bytes, 0 to 69, are more than the 64 that are kept. None is
                       // FF, so none needs doubling. The 0x42 after the end shows that the decoder
                       // is back to plain data.
                       for (int i = 0; i < 70; ++i) b.push_back(static_cast<std::uint8_t>(i));
                       b.insert(b.end(), {0xFF, 0xF0, 0x42});
                       return b;
                   }(),
                   {0x42},
                   {[] {
                       std::string t = "SB 44:";
                       char hex[4];
                       // The expected text holds the payload bytes 0 to 63; the six after them are
                       // dropped.
                       for (int i = 0; i < 64; ++i) {
                           std::snprintf(hex, sizeof hex, " %02X", i);
                           t += hex;
                       }
                       return t + " ...";
                   }()}},
        DecodeCase{"a command left half read", {0x01, 0xFF, 0xFA, 0x2C, 0x6A}, {0x01}, {}, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(TelnetEncoding, DoublesFfInDataAndInsideSubnegotiations) {
    const Bytes data{0x82, 0xFF, 0x00, 0xFF, 0xFF};
    Bytes out;
    // Three of the five bytes are FF, so eight come out.
    appendEscaped(data.data(), data.size(), out);
    EXPECT_EQ(out, (Bytes{0x82, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));

    out.clear();
    // The value goes out as four bytes, highest first: 00 00 FF 00. The FF inside it is doubled,
    // while the FF FA and FF F0 around the payload are not.
    appendSubnegotiation(kOptionComPort, comPortCommand(kSetBaudRate, 0x0000FF00, 4), out);
    EXPECT_EQ(out, (Bytes{0xFF, 0xFA, 0x2C, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xF0}));

    out.clear();
    // Both calls append to the same buffer, so a negotiation and the command after it can go out
    // in one write.
    appendNegotiation(kWill, kOptionComPort, out);
    appendSubnegotiation(kOptionComPort, comPortCommand(kPurgeData, kPurgeBoth, 1), out);
    EXPECT_EQ(out, (Bytes{0xFF, 0xFB, 0x2C, 0xFF, 0xFA, 0x2C, 0x0C, 0x03, 0xFF, 0xF0}));
    // 115200 is 0x0001C200. comPortCommand() puts the command byte in front and leaves the
    // doubling to appendSubnegotiation().
    EXPECT_EQ(comPortCommand(kSetBaudRate, 115200, 4), (Bytes{0x01, 0x00, 0x01, 0xC2, 0x00}));
}

// Any data, escaped and read back in random pieces, is the data again, with no events.
TEST(TelnetEncoding, EscapedDataReadsBackWholeInAnyPieces) {
    // A fixed seed gives the same data and cuts on each run, so a failure can be repeated.
    std::mt19937 random(2217);
    for (int round = 0; round < 200; ++round) {
        // 0 to 63 bytes, so empty data comes up as well.
        Bytes data(random() % 64);
        // About a third of the bytes are FF, far more than chance would give, so that runs of FF
        // are common and cuts often fall between the two halves of a doubled one.
        for (auto& b : data) b = (random() % 3 == 0) ? 0xFF : static_cast<std::uint8_t>(random());
        Bytes sent;
        appendEscaped(data.data(), data.size(), sent);
        std::vector<std::size_t> cuts;
        for (std::size_t at = 1; at < sent.size(); ++at)
            if (random() % 4 == 0) cuts.push_back(at);
        const Decoded got = decodeInPieces(sent, cuts);
        EXPECT_EQ(got.data, data);
        EXPECT_TRUE(got.events.empty());
    }
}

// FF followed by FB to FE is enough, and the option byte may still be missing. A lone FF, a
// doubled FF, a subnegotiation and a command behind a data byte don't count.
TEST(TelnetNegotiation, IsRecognisedFromTheFirstTwoBytes) {
    const struct {
        Bytes bytes;
        bool negotiation;
    } cases[] = {
        {{0xFF, 0xFB, 0x03}, true}, {{0xFF, 0xFD}, true}, {{0xFF, 0xFE, 0x00}, true}, {{0xFF, 0xFC}, true},
        {{0xFF}, false},            {{0xFF, 0xFF}, false}, {{0xFF, 0xFA, 0x2C}, false}, {{0x63, 0xFF, 0xFB}, false},
        {{}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(startsWithNegotiation(c.bytes.data(), c.bytes.size()), c.negotiation);
}

}  // namespace
}  // namespace liftdesk::telnet
