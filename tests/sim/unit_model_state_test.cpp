/*
 * Checks that a UnitModel's state survives being written to an INI document and read back, and
 * that a refused value changes nothing. Most tests start from configuredUnit(), which drives a
 * model with request frames. saveState() then fills an IniDocument, loadState() applies one to a
 * model, and expectSameState() compares two models through their accessors. The accepted input
 * also covers a file typed by hand, while the parameterised test at the end loads one bad entry at
 * a time.
 */
#include <gtest/gtest.h>

#include "files/ini_file.h"
#include "sim/unit_model.h"

namespace liftdesk {
namespace {

// Every setting gets a value other than the factory one, such as docking mode 3 instead of 0, so a
// setting lost in a save or load shows up as a difference. Floors go in as packed digits: 0xDF
// announces five digits, and F1 23 45 holds 12345 behind one filler nibble.
UnitModel configuredUnit() {
    UnitModel unit;
    unit.handle(RequestFrame::create(CMD_FLOOR_SET, 0x16, 0xDF, 0xF1, 0x23, 0x45));
    unit.handle(RequestFrame::create(CMD_FLOOR_SET, 2, 0xCF, 0xFF, 0x00, 0x42));
    unit.handle(RequestFrame::create(CMD_EXT_SET, compositeAddress(2, 5), 0x9F, 0xFF, 0xFF, 0xF7));
    unit.handle(RequestFrame::create(CMD_EXT_SET, compositeAddress(16, 16), 0xAF, 0xFF, 0xFF, 0x12));
    unit.handle(RequestFrame::create(CMD_CARD_PERMISSION, 2));
    unit.handle(RequestFrame::create(CMD_UNLOCK_TIME_1, 241));
    unit.handle(RequestFrame::create(CMD_UNLOCK_TIME_2, 7));
    unit.handle(RequestFrame::create(CMD_SYSTEM_TYPE, 2));
    unit.handle(RequestFrame::create(CMD_DOCKING_MODE, 3));
    unit.handle(RequestFrame::create(CMD_ELEVATOR_CALL, 1));
    unit.handle(RequestFrame::create(CMD_PORT_FUNCTION, 4));
    return unit;
}

// The revision counter is not compared, so two models count as equal when their floors, extension
// floors and settings agree, however many changes led there.
void expectSameState(const UnitModel& a, const UnitModel& b) {
    for (int port = 1; port <= kPortCount; ++port) {
        EXPECT_EQ(a.floor(port), b.floor(port)) << port;
        for (int id = 1; id <= kExtensionIdCount; ++id) EXPECT_EQ(a.extensionFloor(id, port), b.extensionFloor(id, port));
    }
    EXPECT_EQ(a.cardPermission(), b.cardPermission());
    EXPECT_EQ(a.unlockTime1Seconds(), b.unlockTime1Seconds());
    EXPECT_EQ(a.unlockTime2Seconds(), b.unlockTime2Seconds());
    EXPECT_EQ(a.systemType(), b.systemType());
    EXPECT_EQ(a.dockingMode(), b.dockingMode());
    EXPECT_EQ(a.elevatorCall(), b.elevatorCall());
    EXPECT_EQ(a.portFunction(), b.portFunction());
}

TEST(UnitModelState, SurvivesASaveAndALoad) {
    const UnitModel saved = configuredUnit();
    IniDocument doc;
    saved.saveState(doc);
    UnitModel loaded;
    // Going through serialize() and parse() tests the text form as well as the document in memory.
    EXPECT_TRUE(loaded.loadState(IniDocument::parse(doc.serialize())));
    expectSameState(saved, loaded);
    // Floors are text, not numbers: reading the value as a number would turn 0042 into 42.
    EXPECT_EQ(loaded.floor(2), "0042");
}

TEST(UnitModelState, WritesReadableKeys) {
    IniDocument doc;
    configuredUnit().saveState(doc);
    // Times are written in seconds, not as the byte the frame carried: 241 gives (241 - 1) * 5 =
    // 1200, and 7 gives 30.
    EXPECT_EQ(doc.get("Unit", "UnlockTime1"), "1200");
    EXPECT_EQ(doc.get("Unit", "UnlockTime2"), "30");
    EXPECT_EQ(doc.get("Unit", "PortFunction"), "4");
    EXPECT_EQ(doc.get("Floors", "Port16"), "12345");
    EXPECT_EQ(doc.get("Floors", "Port1"), "");
    // An ID's row has one field per port, separated by commas. Four commas before the 7 put it on
    // port 5, and fifteen before the 12 below put that on port 16.
    EXPECT_EQ(doc.get("Extension", "ID2"), ",,,,7,,,,,,,,,,,");
    EXPECT_EQ(doc.get("Extension", "ID16"), ",,,,,,,,,,,,,,,12");
}

TEST(UnitModelState, ASaveOverAnOlderStateLeavesNothingStale) {
    IniDocument doc;
    configuredUnit().saveState(doc);
    UnitModel cleared = configuredUnit();
    cleared.handle(RequestFrame::create(CMD_EXT_DELETE, 0, kDeleteAllFlags));
    // The document still holds the floors of the first save. Unset ports must overwrite them, or
    // port 16 would come back as 12345 after the load.
    cleared.saveState(doc);
    UnitModel loaded;
    loaded.loadState(doc);
    expectSameState(cleared, loaded);
}

TEST(UnitModelState, AcceptsAHandWrittenFile) {
    UnitModel unit;
    // Section and key names differ in case from the saved ones, blanks surround some values, and
    // the ID2 row stops after five fields, which leaves port 6 unset.
    EXPECT_TRUE(unit.loadState(IniDocument::parse("; demo unit\n[unit]\nunlocktime1 = 17\nDockingMode=2\n"
                                                  "[Floors]\nPort3 = 123\n[Extension]\nID2 = , 8 ,,,7\n")));
    EXPECT_EQ(unit.unlockTime1Seconds(), 15);  // the unit keeps seconds / 5 + 1
    EXPECT_EQ(unit.dockingMode(), 2);
    EXPECT_EQ(unit.floor(3), "123");
    EXPECT_EQ(unit.extensionFloor(2, 2), "8");
    EXPECT_EQ(unit.extensionFloor(2, 5), "7");
    EXPECT_EQ(unit.extensionFloor(2, 6), "");
    EXPECT_EQ(unit.unlockTime2Seconds(), 60);  // missing: factory value
}

// One entry to put in an otherwise empty document; the name becomes the last part of the test's
// name, so it may hold only letters and digits.
struct BadValue {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
};

void PrintTo(const BadValue& c, std::ostream* os) { *os << c.name; }

class UnitModelStateRefuses : public ::testing::TestWithParam<BadValue> {};

// Starting from a configured unit rather than a fresh one also catches a load that falls back to
// factory values: after a refused CardPermission the unit must still answer 2, not 1.
TEST_P(UnitModelStateRefuses, AnInvalidValueAndKeepsTheOldOne) {
    const auto& bad = GetParam();
    const UnitModel before = configuredUnit();
    UnitModel unit = before;
    IniDocument doc;
    doc.set(bad.section, bad.key, bad.value);
    EXPECT_FALSE(unit.loadState(doc));
    expectSameState(before, unit);
}

// The time cases sit one second outside the limits of 15, 30 and 1200. SeventeenPorts fills port
// 16 with 12 and then adds one field too many.
INSTANTIATE_TEST_SUITE_P(
    Values, UnitModelStateRefuses,
    ::testing::Values(BadValue{"CardPermission3", "Unit", "CardPermission", "3"},
                      BadValue{"UnlockTime1Below15", "Unit", "UnlockTime1", "14"},
                      BadValue{"UnlockTime2Below30", "Unit", "UnlockTime2", "29"},
                      BadValue{"UnlockTimeAbove1200", "Unit", "UnlockTime1", "1201"},
                      BadValue{"UnlockTimeText", "Unit", "UnlockTime1", "60s"},
                      BadValue{"NegativeDocking", "Unit", "DockingMode", "-1"},
                      BadValue{"PortFunction0", "Unit", "PortFunction", "0"},
                      BadValue{"EmptySetting", "Unit", "SystemType", ""},
                      BadValue{"SixDigitFloor", "Floors", "Port16", "123456"},
                      BadValue{"FloorWithLetter", "Floors", "Port2", "12a"},
                      BadValue{"ExtensionFloorWithLetter", "Extension", "ID2", ",,,,x7"},
                      BadValue{"SeventeenPorts", "Extension", "ID16", ",,,,,,,,,,,,,,,12,9"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace liftdesk
