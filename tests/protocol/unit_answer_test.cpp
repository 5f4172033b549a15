// What the one answer decoder reads out of the unit's answer frames: worked examples of each kind
// of answer, every way byte 2 names a port, and the frames it refuses.
#include <gtest/gtest.h>

#include "protocol/unit_answer.h"
#include "tests/support/hex.h"

namespace liftdesk {
namespace {

using Kind = UnitAnswer::Kind;
using test::hexFrame;

struct AnswerCase {
    const char* frame;
    Kind kind;
    bool extension;
    int port;
    int extensionId;
    const char* floor;
    const char* setting;  // the setting's name; nullptr for the floor codes
    std::uint8_t status, flags, value;
};

// Read by the command, as liftctl and the simulated unit read them.
const AnswerCase kByCommand[] = {
    {"63 02 12 BF FF F1 23 2A", Kind::Floor, false, 12, 0, "123", nullptr, 0x12, 0xBF, 0x23},
    // A port without a floor: no digits.
    {"63 02 01 0F FF FF FF 11", Kind::Floor, false, 1, 0, "", nullptr, 0x01, 0x0F, 0xFF},
    {"63 01 03 BF FF F1 23 5A", Kind::FloorStored, false, 3, 0, "123", nullptr, 0x03, 0xBF, 0x23},
    {"63 03 16 8F FF FF FF 6B", Kind::FloorDeleted, false, 16, 0, "", nullptr, 0x16, 0x8F, 0xFF},
    {"63 03 00 0F FF FF FF 11", Kind::DeletedAll, false, 0, 0, "", nullptr, 0x00, 0x0F, 0xFF},
    {"63 0C 14 9F FF FF F7 74", Kind::Floor, true, 5, 2, "7", nullptr, 0x14, 0x9F, 0xF7},
    {"63 0B FF AF FF FF 42 3F", Kind::FloorStored, true, 16, 16, "42", nullptr, 0xFF, 0xAF, 0x42},
    {"63 0C 00 8F FF FF FF 98", Kind::Floor, true, 1, 1, "", nullptr, 0x00, 0x8F, 0xFF},
    {"63 0D 00 0F FF FF FF 1F", Kind::DeletedAll, true, 0, 0, "", nullptr, 0x00, 0x0F, 0xFF},
    // Settings: the query value in byte 2 makes an answer carrying the value in byte 6.
    {"63 05 FF 8F FF FF 07 98", Kind::SettingValue, false, 0, 0, "", "unlock1", 0xFF, 0x8F, 0x07},
    {"63 0A 05 8F FF FF 03 61", Kind::SettingValue, false, 0, 0, "", "function", 0x05, 0x8F, 0x03},
    {"63 04 03 8F FF FF 02 9A", Kind::SettingValue, false, 0, 0, "", "card", 0x03, 0x8F, 0x02},
    // A settable parameter is acknowledged; a time's answer acknowledges whatever byte 2 holds.
    {"63 08 02 8F FF FF FF 9A", Kind::SettingAcknowledged, false, 0, 0, "", "docking", 0x02, 0x8F,
     0xFF},
    {"63 07 01 8F FF FF 00 9B", Kind::SettingAcknowledged, false, 0, 0, "", "system", 0x01, 0x8F,
     0x00},
    {"63 06 00 8F FF FF FF 96", Kind::SettingAcknowledged, false, 0, 0, "", "unlock2", 0x00, 0x8F,
     0xFF},
    // Neither the query value nor an option's parameter.
    {"63 08 09 8F FF FF FF 63", Kind::SettingOther, false, 0, 0, "", "docking", 0x09, 0x8F, 0xFF},
};

TEST(UnitAnswer, ReadsEachKindOfAnswer) {
    for (const AnswerCase& c : kByCommand) {
        SCOPED_TRACE(c.frame);
        const FrameBytes frame = hexFrame(c.frame);
        const std::optional<UnitAnswer> answer = decodeAnswer(frame, PortReading::ByCommand);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->kind, c.kind);
        EXPECT_EQ(answer->code, frame[1]);
        EXPECT_EQ(answer->extension, c.extension);
        EXPECT_EQ(answer->port, c.port);
        EXPECT_EQ(answer->extensionId, c.extensionId);
        EXPECT_EQ(answer->floor, c.floor);
        if (c.setting) {
            ASSERT_NE(answer->setting, nullptr);
            EXPECT_STREQ(answer->setting->name, c.setting);
        } else {
            EXPECT_EQ(answer->setting, nullptr);
        }
        EXPECT_EQ(answer->status, c.status);
        EXPECT_EQ(answer->flags, c.flags);
        EXPECT_EQ(answer->value, c.value);
    }
}

struct PortCase {
    std::uint8_t byte2;
    PortReading reading;
    int port;
    int extensionId;
};

// The port of a floor query's answer (code 2, or 12 for the composite address) by each reading.
TEST(UnitAnswer, ReadsThePortEachWayByte2NamesIt) {
    const PortCase cases[] = {
        // By the command: 1 to 9 as themselves, 10 to 16 in packed decimal, anything else no port.
        {0x01, PortReading::ByCommand, 1, 0},
        {0x09, PortReading::ByCommand, 9, 0},
        {0x0A, PortReading::ByCommand, 0, 0},
        {0x10, PortReading::ByCommand, 10, 0},
        {0x16, PortReading::ByCommand, 16, 0},
        {0x17, PortReading::ByCommand, 0, 0},
        {0x00, PortReading::ByCommand, 0, 0},
        // The window in normal mode: every byte from 0x10 up is reduced by 6.
        {0x09, PortReading::WindowNormalMode, 9, 0},
        {0x0A, PortReading::WindowNormalMode, 10, 0},
        {0x10, PortReading::WindowNormalMode, 10, 0},
        {0x16, PortReading::WindowNormalMode, 16, 0},
        // The window in extension mode: the low nibble + 1, the ID from the high nibble.
        {0x00, PortReading::WindowExtensionMode, 1, 1},
        {0x14, PortReading::WindowExtensionMode, 5, 2},
        {0xFF, PortReading::WindowExtensionMode, 16, 16},
    };
    for (const PortCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.byte2) << " read " << int(c.reading));
        const FrameBytes frame =
            ResponseFrame::create(CMD_FLOOR_QUERY, c.byte2, 0x9F, 0xFF, 0xFF, 0xF5).bytes;
        const std::optional<UnitAnswer> answer = decodeAnswer(frame, c.reading);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->port, c.port);
        EXPECT_EQ(answer->extensionId, c.extensionId);
        EXPECT_EQ(answer->floor, "5");
    }
}

TEST(UnitAnswer, RefusesWhatIsNotAnAnswer) {
    const char* const refused[] = {
        "82 02 12 8F FF FF FF A0",  // a request
        "63 00 01 8F FF FF FF 93",  // code 0
        "63 0E 01 8F FF FF FF 9D",  // code 14
        "63 02 12 BF FF F1 23 2B",  // checksum one off
        "63 02 12 BF FF F1 23 49",  // the plain sum
        "00 00 00 00 00 00 00 00",
    };
    for (const char* hex : refused)
        for (PortReading reading : {PortReading::ByCommand, PortReading::WindowNormalMode,
                                    PortReading::WindowExtensionMode})
            EXPECT_FALSE(decodeAnswer(hexFrame(hex), reading)) << hex;
}

// Every answer above with any one byte after the lead changed is refused: nothing is read out of
// a damaged frame.
TEST(UnitAnswer, RefusesEveryAnswerWithAByteChanged) {
    for (const AnswerCase& c : kByCommand) {
        const FrameBytes frame = hexFrame(c.frame);
        for (std::size_t at = 1; at < kFrameSize; ++at) {
            for (int delta = 1; delta < 256; ++delta) {
                FrameBytes changed = frame;
                changed[at] = static_cast<std::uint8_t>(changed[at] + delta);
                ASSERT_FALSE(decodeAnswer(changed, PortReading::ByCommand))
                    << c.frame << ": byte " << at;
            }
        }
    }
}

}  // namespace
}  // namespace liftdesk
