#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/hex.h"
#include "window/request_builder.h"
#include "window/trace.h"

namespace liftdesk {
namespace {

using test::hexFrame;

struct TraceCapture {
    std::string text;
    TraceCapture() {
        setTraceSink([this](const std::string& t) { text += t; });
    }
    ~TraceCapture() { setTraceSink({}); }
};

struct RequestCase {
    const char* name;
    std::uint8_t code;
    std::uint8_t param;
    bool extensionMode;
    const char* floorText;
    const char* expected;
};

class RequestFrames : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestFrames, BuildsTheExpectedBytes) {
    const RequestCase& c = GetParam();
    TraceCapture traces;
    RequestBuilder builder;
    RequestOutcome out = builder.build(c.code, c.param, true, c.extensionMode,
                                       [&](int) { return std::string(c.floorText); });
    ASSERT_TRUE(out.ready()) << out.noticeKey;
    EXPECT_EQ(frameToHex(out.frame.bytes), frameToHex(hexFrame(c.expected)));
}

// Expected checksums of the rows beyond the manual's examples come from a separate script:
// (sum of bytes 0..6 mod 256) XOR 0x82.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, RequestFrames,
    ::testing::Values(
        RequestCase{"QueryPort12", CMD_FLOOR_QUERY, 12, false, "", "82 02 12 8F FF FF FF A0"},
        RequestCase{"SetFloor123Port3", CMD_FLOOR_SET, 3, false, "123", "82 01 03 BF FF F1 23 DA"},
        RequestCase{"SetFloor12345Port16", CMD_FLOOR_SET, 16, false, "12345", "82 01 16 DF F1 23 45 53"},
        RequestCase{"QueryUnlockTime1", CMD_UNLOCK_TIME_1, 255, false, "", "82 05 FF 8F FF FF FF 90"},
        RequestCase{"ExtId2Port5Floor7", CMD_EXT_SET, compositeAddress(2, 5), true, "7", "82 0B 14 9F FF FF F7 B7"},
        // Port 9 stays 0x09, port 10 becomes 0x10 (packed decimal).
        RequestCase{"QueryPort9", CMD_FLOOR_QUERY, 9, false, "", "82 02 09 8F FF FF FF 9B"},
        RequestCase{"QueryPort10", CMD_FLOOR_QUERY, 10, false, "", "82 02 10 8F FF FF FF A2"},
        RequestCase{"DeletePort16", CMD_FLOOR_DELETE, 16, false, "", "82 03 16 8F FF FF FF A5"},
        // Codes above 3 are never adjusted: an unlock time of 1200 s goes out as 0xF1.
        RequestCase{"UnlockTime1200", CMD_UNLOCK_TIME_1, 241, false, "", "82 05 F1 8F FF FF FF 86"},
        // The extension composite address of ID 16, port 16 is 0xFF and is not adjusted.
        RequestCase{"ExtQueryId16Port16", CMD_EXT_QUERY, compositeAddress(16, 16), true, "", "82 0C FF 8F FF FF FF 9B"},
        // A single digit fills only the low nibble of byte 6.
        RequestCase{"SetFloor0", CMD_FLOOR_SET, 1, false, "0", "82 01 01 9F FF FF F0 93"},
        RequestCase{"SetFloor1234", CMD_FLOOR_SET, 1, false, "1234", "82 01 01 CF FF 12 34 1A"}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

TEST(RequestBuilder, SignedComparisonLeavesHighParametersAlone) {
    // 0x80 and above are negative as signed bytes, so even a port command does not adjust them.
    for (unsigned p : {0x80u, 0xF1u, 0xFFu}) {
        EXPECT_EQ(adjustRequestParam(CMD_FLOOR_QUERY, static_cast<std::uint8_t>(p)), p);
    }
    EXPECT_EQ(adjustRequestParam(CMD_FLOOR_QUERY, 0x7F), 0x85);
    EXPECT_EQ(adjustRequestParam(CMD_CARD_PERMISSION, 12), 12);
}

// A floor box holds 1 to 5 decimal digits; anything else, such as the "FF" an answer with
// non-decimal nibbles puts there, is refused with the invalid-floor notice and nothing is sent.
TEST(RequestBuilder, RefusesFloorTextsThatAreNotOneToFiveDigits) {
    struct Case {
        const char* text;
        bool extensionMode;
        const char* key;  // "" = sent
    };
    const std::vector<Case> cases = {
        {"", false, "IDD_MESSAGE6"},       {"123456", false, "IDD_MESSAGE6"},
        {"", true, "IDD_MESSAGE27"},       {"123456", true, "IDD_MESSAGE27"},
        {"FF", false, "IDD_MESSAGE6"},     {"FF", true, "IDD_MESSAGE27"},
        {"1A", false, "IDD_MESSAGE6"},     {"ffffff", false, "IDD_MESSAGE6"},
        {" 12", false, "IDD_MESSAGE6"},    {"12 ", false, "IDD_MESSAGE6"},
        {"-1", false, "IDD_MESSAGE6"},     {"1.5", true, "IDD_MESSAGE27"},
        {"\xEF\xBC\x91", false, "IDD_MESSAGE6"},  // a full-width 1
        {"0", false, ""},                  {"99999", false, ""},
        {"00012", true, ""},
    };
    for (const Case& c : cases) {
        TraceCapture traces;
        RequestBuilder builder;
        RequestOutcome out = builder.build(c.extensionMode ? CMD_EXT_SET : CMD_FLOOR_SET, 1, true, c.extensionMode,
                                           [&](int) { return std::string(c.text); });
        const bool sent = *c.key == '\0';
        EXPECT_EQ(out.ready(), sent) << c.text;
        EXPECT_EQ(out.status, sent ? RequestOutcome::Status::Ready : RequestOutcome::Status::BadFloorText) << c.text;
        EXPECT_EQ(out.noticeKey, c.key) << c.text;
    }
}

TEST(RequestBuilder, ReadsTheBoxOfTheAddressedPortAndTracesIt) {
    TraceCapture traces;
    RequestBuilder builder;
    int readPort = 0;
    auto reader = [&](int port) {
        readPort = port;
        return std::string("42");
    };

    builder.build(CMD_FLOOR_SET, 12, true, false, reader);
    EXPECT_EQ(readPort, 12);  // before the packed-decimal adjustment
    EXPECT_EQ(traces.text, "42\n");

    traces.text.clear();
    builder.build(CMD_EXT_SET, compositeAddress(2, 5), true, true, reader);
    EXPECT_EQ(readPort, 5);
    EXPECT_EQ(traces.text, "(id&0x0f)+1= 5\n42\n");
}

TEST(RequestBuilder, ReadsAtMostNineCharactersOfTheFloorBox) {
    TraceCapture traces;
    RequestBuilder builder;
    builder.build(CMD_FLOOR_SET, 1, true, false, [](int) { return std::string("123456789012"); });
    EXPECT_EQ(traces.text, "123456789\n");
}

TEST(RequestBuilder, ClosedLinkRefusesBeforeReadingAnything) {
    RequestBuilder builder;
    bool boxRead = false;
    RequestOutcome out = builder.build(CMD_FLOOR_SET, 1, false, false, [&](int) {
        boxRead = true;
        return std::string("1");
    });
    EXPECT_EQ(out.status, RequestOutcome::Status::LinkClosed);
    EXPECT_EQ(out.noticeKey, "IDD_MESSAGE5");
    EXPECT_EQ(out.noticeCapacity, 999);
    EXPECT_FALSE(boxRead);
}

TEST(RequestBuilder, DeleteAllMarkerCoversExactlyOneRequest) {
    RequestBuilder builder;
    builder.markDeleteAll();
    RequestOutcome all = builder.build(CMD_EXT_DELETE, 0, true, false);
    EXPECT_EQ(frameToHex(all.frame.bytes), "82 0D 00 0F FF FF FF 19");
    EXPECT_FALSE(builder.deleteAllMarked());

    RequestOutcome next = builder.build(CMD_FLOOR_QUERY, 12, true, false);
    EXPECT_EQ(next.frame.flags(), kDefaultFlags);
}

TEST(RequestBuilder, RefusedDeleteAllDoesNotMarkTheNextRequest) {
    RequestBuilder builder;
    builder.markDeleteAll();
    EXPECT_EQ(builder.build(CMD_EXT_DELETE, 0, false, false).status, RequestOutcome::Status::LinkClosed);
    EXPECT_FALSE(builder.deleteAllMarked());
    EXPECT_EQ(frameToHex(builder.build(CMD_FLOOR_QUERY, 12, true, false).frame.bytes), "82 02 12 8F FF FF FF A0");
}

}  // namespace
}  // namespace liftdesk
