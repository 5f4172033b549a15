/*
 * Checks how RequestBuilder turns a unit operation into an eight-byte request frame, or into a
 * refusal that carries a notice key. Each test gives build the operation, whether the link is open
 * and, for floor settings, a reader that returns the box text of a port. The link is tested before
 * the reader is called, and the text read is traced and must pass the digit check before a frame
 * is ready. The delete-all marker is state kept inside the builder between calls, so its tests
 * send two operations through one builder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/port_byte.h"
#include "tests/support/hex.h"
#include "window/request_builder.h"
#include "window/trace.h"

namespace liftdesk {
namespace {

using test::hexFrame;

// The sink captures this, so the destructor must remove it before text is gone. It installs an
// empty sink and does not bring back an earlier one, so two captures must not overlap.
struct TraceCapture {
    std::string text;
    TraceCapture() {
        setTraceSink([this](const std::string& t) { text += t; });
    }
    ~TraceCapture() { setTraceSink({}); }
};

// Hands out the table's own entry, because an operation refers to its setting by address.
const SettingSpec& unlockTime1() { return *settingForCode(CMD_UNLOCK_TIME_1); }

// An empty floorText belongs to operations that set no floor. The last byte of expected is the
// checksum.
struct RequestCase {
    const char* name;
    UnitOperation operation;
    const char* floorText;
    const char* expected;
};

class RequestFrames : public ::testing::TestWithParam<RequestCase> {};

// Floor digits are packed to the right and padded with F, and the high nibble of byte 3 is 8 plus
// their number: "123" gives BF FF F1 23. An extension address holds ID minus 1 above port minus 1,
// so ID 2, port 5 is 0x14.
TEST_P(RequestFrames, BuildsTheExpectedBytes) {
    const RequestCase& c = GetParam();
    TraceCapture traces;
    RequestBuilder builder;
    RequestOutcome out = builder.build(c.operation, true, [&](int) { return std::string(c.floorText); });
    // A refusal ends the test here, with its notice key in the message, before the frame is
    // compared.
    ASSERT_TRUE(out.ready()) << out.noticeKey;
    // Both sides go through frameToHex so that a mismatch prints as readable hex.
    EXPECT_EQ(frameToHex(out.frame.bytes), frameToHex(hexFrame(c.expected)));
}

// Expected checksums of the rows beyond the manual's examples come from a separate script:
// (sum of bytes 0..6 mod 256) XOR 0x82.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, RequestFrames,
    ::testing::Values(
        RequestCase{"QueryPort12", UnitOperation::getFloor(12), "", "82 02 12 8F FF FF FF A0"},
        RequestCase{"SetFloor123Port3", UnitOperation::setFloor(3, {}), "123", "82 01 03 BF FF F1 23 DA"},
        RequestCase{"SetFloor12345Port16", UnitOperation::setFloor(16, {}), "12345", "82 01 16 DF F1 23 45 53"},
        RequestCase{"QueryUnlockTime1", UnitOperation::getSetting(unlockTime1()), "", "82 05 FF 8F FF FF FF 90"},
        RequestCase{"ExtId2Port5Floor7", UnitOperation::setExt(2, 5, {}), "7", "82 0B 14 9F FF FF F7 B7"},
        // Port 9 stays 0x09, port 10 becomes 0x10 (packed decimal).
        RequestCase{"QueryPort9", UnitOperation::getFloor(9), "", "82 02 09 8F FF FF FF 9B"},
        RequestCase{"QueryPort10", UnitOperation::getFloor(10), "", "82 02 10 8F FF FF FF A2"},
        RequestCase{"DeletePort16", UnitOperation::deleteFloor(16), "", "82 03 16 8F FF FF FF A5"},
        // Codes above 3 are never adjusted: an unlock time of 1200 s goes out as 0xF1.
        RequestCase{"UnlockTime1200", UnitOperation::setSetting(unlockTime1(), 241), "", "82 05 F1 8F FF FF FF 86"},
        // The extension composite address of ID 16, port 16 is 0xFF and is not adjusted.
        RequestCase{"ExtQueryId16Port16", UnitOperation::getExt(16, 16), "", "82 0C FF 8F FF FF FF 9B"},
        // A single digit fills only the low nibble of byte 6.
        RequestCase{"SetFloor0", UnitOperation::setFloor(1, {}), "0", "82 01 01 9F FF FF F0 93"},
        RequestCase{"SetFloor1234", UnitOperation::setFloor(1, {}), "1234", "82 01 01 CF FF 12 34 1A"}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

TEST(RequestBuilder, SignedComparisonLeavesHighParametersAlone) {
    // 0x80 and above are negative as signed bytes, so even a port command does not adjust them.
    for (unsigned p : {0x80u, 0xF1u, 0xFFu}) {
        EXPECT_EQ(adjustRequestParam(CMD_FLOOR_QUERY, static_cast<std::uint8_t>(p)), p);
    }
    // 0x7F is the largest positive signed byte, so it still gets the 6 that packs a port: 127 + 6
    // = 133 = 0x85.
    EXPECT_EQ(adjustRequestParam(CMD_FLOOR_QUERY, 0x7F), 0x85);
    // A port command would send 12 as 0x12; a setting command keeps it.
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
    // The refusal key depends on the mode: IDD_MESSAGE6 for a plain floor, IDD_MESSAGE27 for an
    // extension. Blanks are not trimmed and leading zeros count as digits. The full-width 1 is
    // three bytes long, so a length check alone would let it through.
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
        RequestOutcome out = builder.build(c.extensionMode ? UnitOperation::setExt(1, 1, {}) : UnitOperation::setFloor(1, {}),
                                           true, [&](int) { return std::string(c.text); });
        // An empty key marks a row that must be sent.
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

    builder.build(UnitOperation::setFloor(12, {}), true, reader);
    EXPECT_EQ(readPort, 12);  // before the packed-decimal adjustment
    EXPECT_EQ(traces.text, "42\n");

    traces.text.clear();
    builder.build(UnitOperation::setExt(2, 5, {}), true, reader);
    EXPECT_EQ(readPort, 5);
    // ID 2, port 5 is address 0x14, whose low nibble 4 plus 1 gives back port 5. This line is
    // traced ahead of the box text.
    EXPECT_EQ(traces.text, "(id&0x0f)+1= 5\n42\n");
}

// The cut cannot turn a long text into a valid floor, since nine digits are still more than five.
TEST(RequestBuilder, ReadsAtMostNineCharactersOfTheFloorBox) {
    TraceCapture traces;
    RequestBuilder builder;
    builder.build(UnitOperation::setFloor(1, {}), true, [](int) { return std::string("123456789012"); });
    EXPECT_EQ(traces.text, "123456789\n");
}

TEST(RequestBuilder, ClosedLinkRefusesBeforeReadingAnything) {
    RequestBuilder builder;
    bool boxRead = false;
    RequestOutcome out = builder.build(UnitOperation::setFloor(1, {}), false, [&](int) {
        boxRead = true;
        return std::string("1");
    });
    EXPECT_EQ(out.status, RequestOutcome::Status::LinkClosed);
    EXPECT_EQ(out.noticeKey, "IDD_MESSAGE5");
    EXPECT_EQ(out.noticeCapacity, 999);
    EXPECT_FALSE(boxRead);
}

// Building the request uses the marker up. Byte 3 is 0F in the delete-all frame, while the query
// built next is back to the default flags.
TEST(RequestBuilder, DeleteAllMarkerCoversExactlyOneRequest) {
    RequestBuilder builder;
    builder.markDeleteAll();
    RequestOutcome all = builder.build(UnitOperation::deleteAll(), true);
    EXPECT_EQ(frameToHex(all.frame.bytes), "82 0D 00 0F FF FF FF 19");
    EXPECT_FALSE(builder.deleteAllMarked());

    RequestOutcome next = builder.build(UnitOperation::getFloor(12), true);
    EXPECT_EQ(next.frame.flags(), kDefaultFlags);
}

// A refusal uses the marker up as well; if it stayed set, it would carry over to whatever is built
// after the link opens again.
TEST(RequestBuilder, RefusedDeleteAllDoesNotMarkTheNextRequest) {
    RequestBuilder builder;
    builder.markDeleteAll();
    EXPECT_EQ(builder.build(UnitOperation::deleteAll(), false).status, RequestOutcome::Status::LinkClosed);
    EXPECT_FALSE(builder.deleteAllMarked());
    EXPECT_EQ(frameToHex(builder.build(UnitOperation::getFloor(12), true).frame.bytes), "82 02 12 8F FF FF FF A0");
}

}  // namespace
}  // namespace liftdesk
