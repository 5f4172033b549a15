#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/raw_monitor.h"

namespace liftdesk {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct ChunkCase {
    const char* name;
    Bytes chunk;
    std::string text;
    std::string hex;
};

class RawMonitorChunk : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(RawMonitorChunk, TextStopsAtTheFirstZeroByteHexShowsEveryByte) {
    const ChunkCase& c = GetParam();
    RawMonitor monitor;
    monitor.append(c.chunk.data(), c.chunk.size());
    EXPECT_EQ(monitor.textLog(), c.text);
    EXPECT_EQ(monitor.hexLog(), c.hex);
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, RawMonitorChunk,
    ::testing::Values(ChunkCase{"Plain", {'O', 'K'}, "OK", "4F 4B "},
                      ChunkCase{"ZeroInside", {0x63, 0x05, 0xFF, 0x00, 0xFF, 0xFF, 0x0D, 0x11},
                                "\x63\x05\xFF", "63 05 FF 00 FF FF 0D 11 "},
                      ChunkCase{"ZeroFirst", {0x00, 'A'}, "", "00 41 "},
                      ChunkCase{"LowerCaseNever", {0xab, 0xcd}, "\xab\xcd", "AB CD "}),
    [](const ::testing::TestParamInfo<ChunkCase>& info) { return std::string(info.param.name); });

TEST(RawMonitor, TextBeyondAZeroByteStillJoinsLaterChunks) {
    RawMonitor monitor;
    const Bytes first{'A', 0x00, 'B'};
    const Bytes second{'C'};
    monitor.append(first.data(), first.size());
    monitor.append(second.data(), second.size());
    EXPECT_EQ(monitor.textLog(), "AC");
    EXPECT_EQ(monitor.hexLog(), "41 00 42 43 ");
}

// Each log may reach its limit, and is emptied by the append that takes it past.
struct CapCase {
    const char* name;
    std::size_t bytesFirst;
    std::size_t bytesThen;
    std::size_t textAfter;
    std::size_t hexAfter;
};

class RawMonitorCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(RawMonitorCap, EmptiesALogThatGrowsPastItsLimit) {
    const CapCase& c = GetParam();
    RawMonitor monitor;
    // 255-byte chunks, as the worker reads them, up to the first count; then the second count.
    std::size_t left = c.bytesFirst;
    while (left > 0) {
        const Bytes chunk(std::min<std::size_t>(left, 255), 'x');
        monitor.append(chunk.data(), chunk.size());
        left -= chunk.size();
    }
    const Bytes then(c.bytesThen, 'y');
    monitor.append(then.data(), then.size());
    EXPECT_EQ(monitor.textLog().size(), c.textAfter);
    EXPECT_EQ(monitor.hexLog().size(), c.hexAfter);
    EXPECT_LE(monitor.textLog().size(), RawMonitor::kTextLogLimit);
    EXPECT_LE(monitor.hexLog().size(), RawMonitor::kHexLogLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, RawMonitorCap,
    ::testing::Values(
        // 166 bytes render to 498 hex characters: kept; one more byte makes 501: emptied.
        CapCase{"HexJustBelow", 165, 1, 166, 498}, CapCase{"HexPast", 166, 1, 167, 0},
        // Exactly 15000 text characters stay; the next byte empties the text log.
        CapCase{"TextAtLimit", 14999, 1, 15000, 3}, CapCase{"TextPast", 15000, 1, 0, 3}),
    [](const ::testing::TestParamInfo<CapCase>& info) { return std::string(info.param.name); });

TEST(RawMonitor, HandsOutEachUpdateOnce) {
    RawMonitor monitor;
    std::string text = "stale", hex = "stale";
    EXPECT_FALSE(monitor.takeUpdate(text, hex));
    EXPECT_EQ(text, "stale");

    const Bytes chunk{'H', 'i'};
    monitor.append(chunk.data(), chunk.size());
    ASSERT_TRUE(monitor.takeUpdate(text, hex));
    EXPECT_EQ(text, "Hi");
    EXPECT_EQ(hex, "48 69 ");
    EXPECT_FALSE(monitor.takeUpdate(text, hex));

    // Clearing is the window's own act: it pushes the empty logs itself.
    monitor.clear();
    EXPECT_EQ(monitor.textLog(), "");
    EXPECT_EQ(monitor.hexLog(), "");
    EXPECT_FALSE(monitor.takeUpdate(text, hex));
}

}  // namespace
}  // namespace liftdesk
