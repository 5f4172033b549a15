/*
 * Drives a UnitModel with request frames and checks its answers, its accessors and its revision
 * counter. Session tests replay whole conversations, the setting tests run once for each row of
 * test::kSettings, and the last group sends malformed frames that must get no answer. Expected
 * answers are compared as hex text, so a failure prints both frames readably. Each test builds its
 * own model, but inside a test the requests build on one another.
 */
#include <gtest/gtest.h>

#include "protocol/frames.h"
#include "sim/unit_model.h"
#include "tests/support/hex.h"
#include "tests/sim/unit_scripts.h"

namespace liftdesk {
namespace {

using test::hexFrame;

// The checksum is taken from the text as written, not recomputed, so the model's own check of it
// is exercised too.
RequestFrame request(const char* hex) { return RequestFrame{hexFrame(hex)}; }

// No answer becomes the empty string, the same mark the session table uses for a silent unit, so
// both outcomes go through one comparison.
std::string answerHex(const std::optional<ResponseFrame>& answer) { return answer ? frameToHex(answer->bytes) : ""; }

TEST(UnitModelSession, AnswersEveryRequestInTurn) {
    // One model serves all rows, because later rows query what earlier ones set. A failure in an
    // early row can therefore cause further ones below it.
    UnitModel unit;
    for (const auto& x : test::kFloorSession) {
        SCOPED_TRACE(x.what);
        EXPECT_EQ(answerHex(unit.handle(request(x.request))), x.answer);
    }
}

TEST(UnitModelSession, AccessorsFollowTheRequests) {
    UnitModel unit;
    unit.handle(request("82 01 16 DF F1 23 45 53"));
    // Address 0x14 packs ID 2 and port 5 as (2 - 1) * 16 + (5 - 1). Asking for ID 5 on port 2
    // below shows that the two halves are not swapped.
    unit.handle(request("82 0B 14 9F FF FF F7 B7"));
    EXPECT_EQ(unit.floor(16), "12345");
    EXPECT_EQ(unit.floor(5), "");
    EXPECT_EQ(unit.extensionFloor(2, 5), "7");
    EXPECT_EQ(unit.extensionFloor(5, 2), "");
    // Ports and IDs count from 1 to 16; numbers just outside must read as unset.
    EXPECT_EQ(unit.floor(0), "");
    EXPECT_EQ(unit.floor(17), "");
    EXPECT_EQ(unit.extensionFloor(17, 1), "");
}

TEST(UnitModelSession, DeleteAllClearsBothTables) {
    UnitModel unit;
    for (int port = 1; port <= 16; ++port) {
        // A port travels as two packed decimal digits, so 16 is sent as 0x16. The plain number
        // 0x0A for port 10 gets no answer, as the UnpackedPort10 case shows.
        unit.handle(RequestFrame::create(CMD_FLOOR_SET, adjustRequestParam(CMD_FLOOR_SET, static_cast<std::uint8_t>(port)),
                                         0x9F, 0xFF, 0xFF, 0xF1));
        unit.handle(RequestFrame::create(CMD_EXT_SET, compositeAddress(port, port), 0x9F, 0xFF, 0xFF, 0xF2));
    }
    // Without these two checks the test could pass on tables that were never filled.
    ASSERT_EQ(unit.floor(16), "1");
    ASSERT_EQ(unit.extensionFloor(16, 16), "2");
    ASSERT_TRUE(unit.handle(RequestFrame::create(CMD_EXT_DELETE, 0, kDeleteAllFlags)));
    for (int port = 1; port <= 16; ++port) {
        EXPECT_EQ(unit.floor(port), "") << port;
        EXPECT_EQ(unit.extensionFloor(port, port), "") << port;
    }
}

TEST(UnitModelSession, DeletingPortOneIsNotDeleteAll) {
    // Code 13 with address 0 and the default flags addresses ID 1 on port 1 only.
    UnitModel unit;
    unit.handle(RequestFrame::create(CMD_FLOOR_SET, 1, 0x9F, 0xFF, 0xFF, 0xF4));
    unit.handle(RequestFrame::create(CMD_EXT_SET, 0, 0x9F, 0xFF, 0xFF, 0xF5));
    EXPECT_EQ(answerHex(unit.handle(RequestFrame::create(CMD_EXT_DELETE, 0))),
              frameToHex(ResponseFrame::create(CMD_EXT_DELETE, 0, 0x8F).bytes));
    EXPECT_EQ(unit.extensionFloor(1, 1), "");
    // The port's own floor is kept apart from the extension floors, and a delete all would have
    // cleared it too.
    EXPECT_EQ(unit.floor(1), "4");
}

// Queries and writes that leave the value as it was do not move the counter; a write that changes
// something does. The tests below rely on this when they take an unmoved revision as proof that
// nothing was stored.
TEST(UnitModelSession, RevisionCountsChangesOnly) {
    UnitModel unit;
    const auto start = unit.revision();
    unit.handle(RequestFrame::create(CMD_FLOOR_QUERY, 3));
    unit.handle(RequestFrame::create(CMD_DOCKING_MODE, 0));  // already 0
    unit.handle(RequestFrame::create(CMD_FLOOR_DELETE, 3));  // already unset
    EXPECT_EQ(unit.revision(), start);
    unit.handle(RequestFrame::create(CMD_DOCKING_MODE, 2));
    EXPECT_GT(unit.revision(), start);
}

class UnitModelSetting : public ::testing::TestWithParam<test::SettingCase> {};

// Setting and querying share one code, and byte 2 tells them apart: the query value lies outside
// the accepted range, as with docking mode, where 0 to 3 set and 4 asks.
TEST_P(UnitModelSetting, StoresEveryAcceptedValueAndAnswersItsQuery) {
    const auto& s = GetParam();
    UnitModel unit;
    const auto query = RequestFrame::create(s.code, s.query);
    EXPECT_EQ(answerHex(unit.handle(query)),
              frameToHex(ResponseFrame::create(s.code, s.query, 0x8F, 0xFF, 0xFF, s.factory).bytes));
    for (int v = s.first; v <= s.last; ++v) {
        SCOPED_TRACE(v);
        const auto set = RequestFrame::create(s.code, static_cast<std::uint8_t>(v));
        // The acknowledgement carries the value in byte 2, the status the window reads.
        EXPECT_EQ(answerHex(unit.handle(set)),
                  frameToHex(ResponseFrame::create(s.code, static_cast<std::uint8_t>(v), 0x8F).bytes));
        // In the answer to a query, byte 2 repeats the query value and the stored value stands in
        // byte 6.
        EXPECT_EQ(answerHex(unit.handle(query)),
                  frameToHex(ResponseFrame::create(s.code, s.query, 0x8F, 0xFF, 0xFF, static_cast<std::uint8_t>(v)).bytes));
    }
}

// The refused lists include the neighbours of the accepted range where these are not the query
// value: unlock time 1 takes 4 to 241, so 3 and 242 are tried.
TEST_P(UnitModelSetting, RefusesValuesOutOfRange) {
    const auto& s = GetParam();
    UnitModel unit;
    for (const int v : s.refused) {
        SCOPED_TRACE(v);
        EXPECT_FALSE(unit.handle(RequestFrame::create(s.code, static_cast<std::uint8_t>(v))));
    }
    // A fresh model starts at revision 0, so this shows that none of the refused values was
    // stored, not even for a moment.
    EXPECT_EQ(unit.revision(), 0u);
    EXPECT_EQ(unit.handle(RequestFrame::create(s.code, s.query))->bytes[6], s.factory);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, UnitModelSetting, ::testing::ValuesIn(test::kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnitModelSetting, AccessorsReadWhatWasSet) {
    UnitModel unit;
    // Seconds are (value - 1) * 5: the factory value 13 gives 60, 4 gives 15 and 241 gives 1200.
    EXPECT_EQ(unit.unlockTime1Seconds(), 60);
    unit.handle(RequestFrame::create(CMD_CARD_PERMISSION, 2));
    unit.handle(RequestFrame::create(CMD_UNLOCK_TIME_1, 4));
    unit.handle(RequestFrame::create(CMD_UNLOCK_TIME_2, 241));
    unit.handle(RequestFrame::create(CMD_SYSTEM_TYPE, 2));
    unit.handle(RequestFrame::create(CMD_DOCKING_MODE, 3));
    unit.handle(RequestFrame::create(CMD_ELEVATOR_CALL, 2));
    unit.handle(RequestFrame::create(CMD_PORT_FUNCTION, 4));
    EXPECT_EQ(unit.cardPermission(), 2);
    EXPECT_EQ(unit.unlockTime1Seconds(), 15);
    EXPECT_EQ(unit.unlockTime2Seconds(), 1200);
    EXPECT_EQ(unit.systemType(), 2);
    EXPECT_EQ(unit.dockingMode(), 3);
    EXPECT_EQ(unit.elevatorCall(), 2);
    EXPECT_EQ(unit.portFunction(), 4);
}

struct IgnoredCase {
    const char* name;
    FrameBytes bytes;
};

// Builds a frame whose checksum fits its other bytes, so a refusal must come from the field under
// test and not from the checksum. The defaults are the bytes of a request without digits.
FrameBytes sealed(std::uint8_t lead, std::uint8_t code, std::uint8_t b2, std::uint8_t b3 = 0x8F, std::uint8_t b4 = 0xFF,
                  std::uint8_t b5 = 0xFF, std::uint8_t b6 = 0xFF) {
    FrameBytes b{lead, code, b2, b3, b4, b5, b6, 0};
    sealFrame(b);
    return b;
}

void PrintTo(const IgnoredCase& c, std::ostream* os) { *os << c.name; }

class UnitModelIgnores : public ::testing::TestWithParam<IgnoredCase> {};

TEST_P(UnitModelIgnores, GivesNoAnswerAndChangesNothing) {
    UnitModel unit;
    EXPECT_FALSE(unit.handle(RequestFrame{GetParam().bytes}));
    EXPECT_EQ(unit.revision(), 0u);
}

// WrongChecksum is the session's valid "set 123 on port 3" with its last byte raised by one. In
// the digit cases the high nibble of byte 3 less 8 is the digit count: 0xBF promises three digits
// where only 12 follows, and 0x9F covers one, so each nibble before it must be F.
// DeleteAllWithAddress pairs the delete-all flags with address 5, though they belong with address
// 0.
INSTANTIATE_TEST_SUITE_P(
    BadRequests, UnitModelIgnores,
    ::testing::Values(
        IgnoredCase{"WrongChecksum", hexFrame("82 01 03 BF FF F1 23 DB")},
        IgnoredCase{"ResponseLead", sealed(0x63, 1, 3, 0xBF, 0xFF, 0xF1, 0x23)},
        IgnoredCase{"OtherLead", sealed(0x83, 2, 3)},
        IgnoredCase{"Code0", sealed(0x82, 0, 3)},
        IgnoredCase{"Code14", sealed(0x82, 14, 3)},
        IgnoredCase{"Port0", sealed(0x82, 1, 0, 0x9F, 0xFF, 0xFF, 0xF1)},
        IgnoredCase{"UnpackedPort10", sealed(0x82, 1, 0x0A, 0x9F, 0xFF, 0xFF, 0xF1)},
        IgnoredCase{"Port17", sealed(0x82, 1, 0x17, 0x9F, 0xFF, 0xFF, 0xF1)},
        IgnoredCase{"Port0x80", sealed(0x82, 3, 0x80)},
        IgnoredCase{"QueryPort0", sealed(0x82, 2, 0)},
        IgnoredCase{"DeletePort0x0F", sealed(0x82, 3, 0x0F)},
        IgnoredCase{"NoDigits", sealed(0x82, 1, 3, 0x8F, 0xFF, 0xFF, 0xFF)},
        IgnoredCase{"SixDigits", sealed(0x82, 1, 3, 0xEF, 0x12, 0x34, 0x56)},
        IgnoredCase{"CountSeven", sealed(0x82, 11, 3, 0xFF, 0x12, 0x34, 0x56)},
        IgnoredCase{"CountAboveDigits", sealed(0x82, 1, 3, 0xBF, 0xFF, 0xFF, 0x12)},
        IgnoredCase{"NonDecimalNibble", sealed(0x82, 1, 3, 0x9F, 0xFF, 0xFF, 0xFA)},
        IgnoredCase{"UncoveredNibbleNotF", sealed(0x82, 11, 3, 0x9F, 0xFF, 0x0F, 0xF1)},
        IgnoredCase{"FlagsLowBitsClear", sealed(0x82, 1, 3, 0xB0, 0xFF, 0xF1, 0x23)},
        IgnoredCase{"DeleteAllWithAddress", sealed(0x82, 13, 5, 0x0F)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace liftdesk
