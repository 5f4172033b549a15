/*
 * Checks how requests are picked out of a byte stream that may be cut anywhere, carry noise or
 * stall. Each case feeds its chunks to one stream at made-up times, gathers the requests that
 * feed() returns, and then compares them and the number of bytes thrown away. Bytes of an
 * unfinished request stay in the stream between calls, which is why chunks must be fed in order of
 * time.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "sim/request_stream.h"
#include "tests/support/hex.h"

namespace liftdesk {
namespace {

using namespace std::chrono_literals;

constexpr const char* kQuery12 = "82 02 12 8F FF FF FF A0";
constexpr const char* kSetPort3 = "82 01 03 BF FF F1 23 DA";

// Bytes that arrive together, atMs after the start of the case.
struct Chunk {
    int atMs;
    std::string hex;
};

struct StreamCase {
    const char* name;
    std::vector<Chunk> chunks;
    std::vector<std::string> expected;  // requests recognised, in order
    std::size_t discarded;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class RequestStreamCuts : public ::testing::TestWithParam<StreamCase> {};

TEST_P(RequestStreamCuts, RecognisesExactlyTheValidRequests) {
    const auto& c = GetParam();
    RequestStream stream;
    const auto t0 = RequestStream::Clock::time_point{} + 1h;
    std::vector<std::string> seen;
    for (const auto& chunk : c.chunks) {
        const auto bytes = test::hexBytes(chunk.hex);
        for (const auto& r : stream.feed(bytes.data(), bytes.size(), t0 + std::chrono::milliseconds(chunk.atMs)))
            seen.push_back(frameToHex(r.bytes));
    }
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(stream.takeDiscarded(), c.discarded);
    // Taking the count also resets it, so a second call finds nothing.
    EXPECT_EQ(stream.takeDiscarded(), 0u);
}

// The two halves pin the longest allowed gap from both sides. At 200 ms they still join into one
// request; at 201 ms the four waiting bytes are dropped and the other four, which hold no lead
// byte, follow them: 8 discarded.
const std::string kHalfQuery = "82 02 12 8F";
const std::string kOtherHalf = "FF FF FF A0";

// A failed match costs one byte, not a whole frame: in NoiseWithLeadBytes two false lead bytes
// come first, yet the request starting at the fourth byte is found and just 3 bytes are discarded.
INSTANTIATE_TEST_SUITE_P(
    Streams, RequestStreamCuts,
    ::testing::Values(
        StreamCase{"OneRequest", {{0, kQuery12}}, {kQuery12}, 0},
        StreamCase{"TwoInOneChunk", {{0, std::string(kQuery12) + " " + kSetPort3}}, {kQuery12, kSetPort3}, 0},
        StreamCase{"SplitWithinTheGap", {{0, kHalfQuery}, {200, kOtherHalf}}, {kQuery12}, 0},
        StreamCase{"ByteByByte",
                   {{0, "82"}, {1, "02"}, {2, "12"}, {3, "8F"}, {4, "FF"}, {5, "FF"}, {6, "FF"}, {7, "A0"}},
                   {kQuery12},
                   0},
        StreamCase{"PartialDroppedAfterTheGap", {{0, kHalfQuery}, {201, kOtherHalf}}, {}, 8},
        StreamCase{"PartialDroppedThenARequest", {{0, kHalfQuery}, {500, kSetPort3}}, {kSetPort3}, 4},
        StreamCase{"NoiseBefore", {{0, std::string("00 63 FF ") + kQuery12}}, {kQuery12}, 3},
        StreamCase{"NoiseWithLeadBytes", {{0, std::string("82 82 01 ") + kQuery12}}, {kQuery12}, 3},
        StreamCase{"BadChecksumThenGood", {{0, std::string("82 02 12 8F FF FF FF A1 ") + kSetPort3}}, {kSetPort3}, 8},
        StreamCase{"TruncatedThenGood", {{0, kHalfQuery}, {10, kSetPort3}}, {kSetPort3}, 4},
        StreamCase{"ResponseIsNotARequest", {{0, "63 02 12 8F FF FF FF 60"}}, {}, 8},
        StreamCase{"Nothing", {{0, ""}}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RequestStream, KeepsAPartialRequestPending) {
    RequestStream stream;
    const auto bytes = test::hexBytes(kHalfQuery);
    EXPECT_TRUE(stream.feed(bytes.data(), bytes.size(), {}).empty());
    EXPECT_EQ(stream.pending(), 4u);
}

}  // namespace
}  // namespace liftdesk
