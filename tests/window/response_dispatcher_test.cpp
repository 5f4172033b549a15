/*
 * Checks how ResponseDispatcher turns one received eight-byte frame into a list of window effects.
 * A frame that fails validation yields nothing; otherwise byte 1 selects the command, byte 2 holds
 * a port, a status or a query mark, and byte 6 holds the value of a queried setting. The extension
 * mode flag is shared with the dispatcher, which reads it to decode ports and changes it on port
 * function answers. The table covers normal mode with a fresh Dispatch per row, and the later
 * tests cover validation, port decoding, traces and mode switches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/response_dispatcher.h"
#include "window/trace.h"

namespace liftdesk {
namespace {

using C = ControlId;

using E = WindowEffect;

// Every key resolves to "<key>" so that effects name the key they came from.
std::string fakeLookup(const std::string& key, int capacity) {
    // Runs on each lookup the dispatcher makes, so a text fetched with another capacity fails the
    // test that caused it and names the key. EXPECT fits here because ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_EQ(capacity, kShortText) << key;
    return "<" + key + ">";
}

// The dispatcher is built from mode and keeps using that same flag, so mode must be declared first
// and a test may change it between two frames. The trace sink captures this, which is why the
// destructor removes it.
struct Dispatch {
    ExtensionMode mode{false};
    ResponseDispatcher dispatcher{fakeLookup, mode};
    std::string traces;

    Dispatch() { setTraceSink([this](const std::string& t) { traces += t; }); }
    ~Dispatch() { setTraceSink({}); }

    // The result of dispatch is dropped, so an empty list can mean a rejected frame or a valid one
    // with nothing to show. Tests that need to tell these apart call the dispatcher directly.
    WindowEffects run(const ResponseFrame& frame) {
        WindowEffects out;
        dispatcher.dispatch(frame.bytes, out);
        return out;
    }
};

// The expected effects are compared as a whole, so a surplus effect fails a row just as a lacking
// one does.
struct DispatchCase {
    const char* name;
    ResponseFrame frame;
    WindowEffects expected;
};

class NormalModeDispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(NormalModeDispatch, YieldsTheRowsEffects) {
    Dispatch d;
    EXPECT_EQ(d.run(GetParam().frame), GetParam().expected);
    // No row of the table may switch the mode, not even FunctionQuery1, which reports a function
    // that belongs to normal mode.
    EXPECT_FALSE(d.mode.load());
}

// Builds an answer with 0xFF in bytes 4 and 5. The value byte b6 comes before b3 in the
// parameters, unlike in the frame, because more rows need to set it.
ResponseFrame answer(std::uint8_t code, std::uint8_t b2, std::uint8_t b6 = 0xFF, std::uint8_t b3 = 0x8F) {
    return ResponseFrame::create(code, b2, b3, 0xFF, 0xFF, b6);
}

// A floor answer gives its digit count in the high nibble of byte 3 and its digits at the right
// end of bytes 4 to 6: 0x30 with FF F1 23 is "123", and a count of 7 is cut to the six nibbles
// there are. Times are (value - 1) * 5 seconds, so 13 is 60 and 0xF1 (241) is 1200. For option
// settings the status one above the highest option marks a query answer, such as 4 for docking
// modes 0 to 3; the value is then in byte 6, and one out of range empties the result box and
// reports no value read.
INSTANTIATE_TEST_SUITE_P(
    Table, NormalModeDispatch,
    ::testing::Values(
        DispatchCase{"FloorSetAck", answer(1, 3), {E::notice("<IDD_MESSAGE7>")}},
        DispatchCase{"ExtSetAck", answer(11, 0x14), {E::notice("<IDD_MESSAGE7>")}},
        DispatchCase{"FloorQueryPort3",
                     ResponseFrame::create(2, 3, 0x30, 0xFF, 0xF1, 0x23),
                     {E::setText(C::Port3FloorBox, "123")}},
        DispatchCase{"FloorQueryPort12Packed",
                     ResponseFrame::create(2, 0x12, 0x30, 0xFF, 0xF1, 0x23),
                     {E::setText(C::Port12FloorBox, "123")}},
        DispatchCase{"FloorQueryPort0IsPort1",
                     ResponseFrame::create(2, 0, 0x10, 0xFF, 0xFF, 0xF5),
                     {E::setText(C::Port1FloorBox, "5")}},
        DispatchCase{"FloorQueryNoDigits",
                     ResponseFrame::create(2, 4, 0x00, 0xFF, 0xFF, 0xFF),
                     {E::setText(C::Port4FloorBox, "")}},
        DispatchCase{"FloorQuerySevenDigitsTakesSix",
                     ResponseFrame::create(2, 4, 0x70, 0x12, 0x34, 0x56),
                     {E::setText(C::Port4FloorBox, "123456")}},
        DispatchCase{"FloorQueryPort17Ignored", ResponseFrame::create(2, 0x17 + 6, 0x30), {}},
        DispatchCase{"FloorQueryNegativePortIgnored", ResponseFrame::create(2, 0x86, 0x30), {}},
        DispatchCase{"DeleteOne", answer(3, 0x16), {E::setText(C::Port16FloorBox, "ffffff")}},
        DispatchCase{"DeleteAllNeverWritesBox", answer(13, 0, 0xFF, 0x0F), {E::clearPortBoxes(), E::notice("<IDD_MESSAGE29>")}},
        DispatchCase{"CardAck1", answer(4, 1), {E::notice("<IDD_MESSAGE8>"), E::setText(C::CardPermissionResultBox, "<IDD1008_ITEM1>"), E::valueRead(C::CardPermissionList, 0)}},
        DispatchCase{"CardAck2", answer(4, 2), {E::notice("<IDD_MESSAGE9>"), E::setText(C::CardPermissionResultBox, "<IDD1008_ITEM2>"), E::valueRead(C::CardPermissionList, 1)}},
        DispatchCase{"CardQuery1", answer(4, 3, 1), {E::setText(C::CardPermissionResultBox, "<IDD1008_ITEM1>"), E::valueRead(C::CardPermissionList, 0)}},
        DispatchCase{"CardQuery2", answer(4, 3, 2), {E::setText(C::CardPermissionResultBox, "<IDD1008_ITEM2>"), E::valueRead(C::CardPermissionList, 1)}},
        DispatchCase{"CardQueryOutOfRange", answer(4, 3, 3), {E::setText(C::CardPermissionResultBox, "")}},
        DispatchCase{"CardOtherStatus", answer(4, 9), {}},
        // 63 05 FF 00 FF FF 0D 11: unlock time 1 query answer, 13 -> 60 s.
        DispatchCase{"Unlock1Query60",
                     ResponseFrame::create(5, 0xFF, 0x00, 0xFF, 0xFF, 0x0D),
                     {E::setText(C::UnlockTime1ResultBox, "60"), E::valueRead(C::UnlockTime1List, -1, "60")}},
        DispatchCase{"Unlock1Query1200", answer(5, 0xFF, 0xF1), {E::setText(C::UnlockTime1ResultBox, "1200"), E::valueRead(C::UnlockTime1List, -1, "1200")}},
        DispatchCase{"Unlock1Ack", answer(5, 13), {E::notice("<IDD_MESSAGE10>"), E::setText(C::UnlockTime1ResultBox, "60"), E::valueRead(C::UnlockTime1List, -1, "60")}},
        DispatchCase{"Unlock2Query", answer(6, 0xFF, 7), {E::setText(C::UnlockTime2ResultBox, "30"), E::valueRead(C::UnlockTime2List, -1, "30")}},
        // Byte 0 would be -5 s: no time, so the box is emptied.
        DispatchCase{"Unlock1QueryZeroShowsNoTime", answer(5, 0xFF, 0), {E::setText(C::UnlockTime1ResultBox, "")}},
        DispatchCase{"Unlock2QueryZeroShowsNoTime", answer(6, 0xFF, 0), {E::setText(C::UnlockTime2ResultBox, "")}},
        DispatchCase{"Unlock1QueryOneIsZeroSeconds", answer(5, 0xFF, 1), {E::setText(C::UnlockTime1ResultBox, "0"), E::valueRead(C::UnlockTime1List, -1, "0")}},
        DispatchCase{"Unlock2Ack", answer(6, 0xF1), {E::notice("<IDD_MESSAGE11>"), E::setText(C::UnlockTime2ResultBox, "1200"), E::valueRead(C::UnlockTime2List, -1, "1200")}},
        DispatchCase{"SystemAck1", answer(7, 1), {E::notice("<IDD_MESSAGE12>"), E::setText(C::SystemTypeResultBox, "<IDD1014_ITEM1>"), E::valueRead(C::SystemTypeList, 0)}},
        DispatchCase{"SystemAck2", answer(7, 2), {E::notice("<IDD_MESSAGE13>"), E::setText(C::SystemTypeResultBox, "<IDD1014_ITEM2>"), E::valueRead(C::SystemTypeList, 1)}},
        DispatchCase{"SystemQuery2", answer(7, 3, 2), {E::setText(C::SystemTypeResultBox, "<IDD1014_ITEM2>"), E::valueRead(C::SystemTypeList, 1)}},
        DispatchCase{"DockingAck0", answer(8, 0), {E::notice("<IDD_MESSAGE14>"), E::setText(C::DockingModeResultBox, "<IDD1016_ITEM1>"), E::valueRead(C::DockingModeList, 0)}},
        DispatchCase{"DockingAck3", answer(8, 3), {E::notice("<IDD_MESSAGE17>"), E::setText(C::DockingModeResultBox, "<IDD1016_ITEM4>"), E::valueRead(C::DockingModeList, 3)}},
        DispatchCase{"DockingQuery0", answer(8, 4, 0), {E::setText(C::DockingModeResultBox, "<IDD1016_ITEM1>"), E::valueRead(C::DockingModeList, 0)}},
        DispatchCase{"DockingQuery3", answer(8, 4, 3), {E::setText(C::DockingModeResultBox, "<IDD1016_ITEM4>"), E::valueRead(C::DockingModeList, 3)}},
        DispatchCase{"DockingQuery4OutOfRange", answer(8, 4, 4), {E::setText(C::DockingModeResultBox, "")}},
        DispatchCase{"DockingOtherStatus", answer(8, 5), {}},
        DispatchCase{"CallAck0", answer(9, 0), {E::notice("<IDD_MESSAGE19>"), E::setText(C::ElevatorCallResultBox, "<IDD1019_ITEM1>"), E::valueRead(C::ElevatorCallList, 0)}},
        DispatchCase{"CallAck2", answer(9, 2), {E::notice("<IDD_MESSAGE21>"), E::setText(C::ElevatorCallResultBox, "<IDD1019_ITEM3>"), E::valueRead(C::ElevatorCallList, 2)}},
        DispatchCase{"CallQuery2", answer(9, 3, 2), {E::setText(C::ElevatorCallResultBox, "<IDD1019_ITEM3>"), E::valueRead(C::ElevatorCallList, 2)}},
        DispatchCase{"FunctionQuery1", answer(10, 5, 1), {E::setText(C::PortFunctionResultBox, "<IDD1020_ITEM1>"), E::valueRead(C::PortFunctionList, 0)}},
        DispatchCase{"FunctionOtherStatus", answer(10, 6), {}}, DispatchCase{"UnknownCode", answer(14, 1), {}},
        DispatchCase{"CodeZero", answer(0, 1), {}}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) { return std::string(info.param.name); });

// Each frame breaks one rule only, so each check is proved by itself.
TEST(ResponseDispatcher, DropsFramesThatDoNotValidate) {
    Dispatch d;
    ResponseFrame badSum = answer(1, 3);
    // Flipping one bit of the checksum leaves the other seven bytes valid.
    badSum.bytes[7] ^= 0x01;
    ResponseFrame badLead = answer(1, 3);
    badLead.bytes[0] = 0x82;
    // The checksum is computed again after the lead byte changes; otherwise the frame would be
    // dropped for its sum and the lead check would go untested.
    sealFrame(badLead.bytes);
    WindowEffects out;
    EXPECT_FALSE(d.dispatcher.dispatch(badSum.bytes, out));
    EXPECT_FALSE(d.dispatcher.dispatch(badLead.bytes, out));
    // Both calls share this list, so one look at the end shows that neither added an effect.
    EXPECT_TRUE(out.empty());
}

TEST(ResponseDispatcher, ExtensionModeTakesThePortFromTheLowNibble) {
    Dispatch d;
    const ResponseFrame frame = ResponseFrame::create(2, 0x12, 0x30, 0xFF, 0xF1, 0x23);
    EXPECT_EQ(d.run(frame), (WindowEffects{E::setText(C::Port12FloorBox, "123")}));  // port 12
    // The dispatcher already exists and must pick up the change for the next frame.
    d.mode = true;
    EXPECT_EQ(d.run(frame), (WindowEffects{E::setText(C::Port3FloorBox, "123")}));  // (0x12 & 0x0F) + 1 = port 3
    // For this command 0xFF is an address and not a query mark: low nibble 15 plus 1 is port 16,
    // and the ID in the high nibble does not affect the box chosen.
    EXPECT_EQ(d.run(ResponseFrame::create(12, 0xFF, 0x10, 0xFF, 0xFF, 0xF9)),
              (WindowEffects{E::setText(C::Port16FloorBox, "9")}));
}

TEST(ResponseDispatcher, NormalModeUnpacksByteTwoOfEveryCommand) {
    // 0x16 is port 16 packed; the same adjustment turns a card status of 0x17 into 0x11 (ignored),
    // while unlock-time answers test the byte as received.
    Dispatch d;
    // 0x10 is 16, and taking away 6 gives port 10.
    EXPECT_EQ(d.run(answer(3, 0x10)), (WindowEffects{E::setText(C::Port10FloorBox, "ffffff")}));
    EXPECT_TRUE(d.run(answer(4, 0x17)).empty());
    // Unpacking would spoil times: an acknowledged 13 would become 7 and show 30 seconds where the
    // table above expects 60.
    EXPECT_EQ(d.run(answer(5, 0xFF, 2)), (WindowEffects{E::setText(C::UnlockTime1ResultBox, "5"),
                                                      E::valueRead(C::UnlockTime1List, -1, "5")}));
}

TEST(ResponseDispatcher, DeleteAnswersTraceByteThreeSignExtended) {
    Dispatch d;
    d.run(answer(3, 1, 0xFF, 0x8F));
    d.run(answer(13, 0, 0xFF, 0x0F));
    // Byte 3 is printed as a signed byte widened to int, so 0x8F gets leading f digits while 0x0F,
    // being positive, prints as a single f.
    EXPECT_EQ(d.traces, "aBufRecAtCmd[3] = ffffff8f\naBufRecAtCmd[3] = f\n");
    d.traces.clear();
    d.run(answer(7, 3, 1));
    EXPECT_EQ(d.traces, "in\n");
}

// Port function 4 turns extension mode on and functions 1 to 3 turn it off, whether the answer
// acknowledges a setting or replies to a query.
TEST(ResponseDispatcher, PortFunctionAnswersSwitchExtensionMode) {
    struct Step {
        const char* name;
        bool modeBefore;
        ResponseFrame frame;
        WindowEffects expected;
        bool modeAfter;
    };
    // An acknowledgement shows its notice and result first, then refreshes the headers and clears
    // the port boxes even if the mode stays as it was. A query answer clears the boxes only when
    // the mode changes, and puts the result last. The ID column effect appears only on a change,
    // in both kinds. The order within a row matters: a query that turns the mode on clears before
    // it refreshes, and one that turns it off does the reverse.
    const std::vector<Step> steps = {
        {"AckOfFourFromNormal", false, answer(10, 4),
         {E::notice("<IDD_MESSAGE25>"), E::setText(C::PortFunctionResultBox, "<IDD1020_ITEM4>"), E::valueRead(C::PortFunctionList, 3), E::idColumn(true),
          E::refreshHeaders(true), E::clearPortBoxes()},
         true},
        {"AckOfFourWhileOnStillClears", true, answer(10, 4),
         {E::notice("<IDD_MESSAGE25>"), E::setText(C::PortFunctionResultBox, "<IDD1020_ITEM4>"), E::valueRead(C::PortFunctionList, 3), E::refreshHeaders(true),
          E::clearPortBoxes()},
         true},
        {"AckOfOneFromExtension", true, answer(10, 1),
         {E::notice("<IDD_MESSAGE22>"), E::setText(C::PortFunctionResultBox, "<IDD1020_ITEM1>"), E::valueRead(C::PortFunctionList, 0), E::idColumn(false),
          E::refreshHeaders(false), E::clearPortBoxes()},
         false},
        {"AckOfThreeFromNormal", false, answer(10, 3),
         {E::notice("<IDD_MESSAGE24>"), E::setText(C::PortFunctionResultBox, "<IDD1020_ITEM3>"), E::valueRead(C::PortFunctionList, 2), E::refreshHeaders(false),
          E::clearPortBoxes()},
         false},
        {"QueryOfFourFromNormal", false, answer(10, 5, 4),
         {E::idColumn(true), E::clearPortBoxes(), E::refreshHeaders(true),
          E::setText(C::PortFunctionResultBox, "<IDD1020_ITEM4>"), E::valueRead(C::PortFunctionList, 3)},
         true},
        {"QueryOfFourWhileOnKeepsBoxes", true, answer(10, 5, 4),
         {E::refreshHeaders(true), E::setText(C::PortFunctionResultBox, "<IDD1020_ITEM4>"),
          E::valueRead(C::PortFunctionList, 3)},
         true},
        // The unit's answer sets the mode: out of extension-number setting, the rows follow it.
        {"QueryOfTwoSwitchesModeOff", true, answer(10, 5, 2),
         {E::idColumn(false), E::refreshHeaders(false), E::clearPortBoxes(),
          E::setText(C::PortFunctionResultBox, "<IDD1020_ITEM2>"), E::valueRead(C::PortFunctionList, 1)},
         false},
    };
    for (const Step& s : steps) {
        // A new Dispatch for each step keeps the mode left by one row from deciding the next.
        Dispatch d;
        d.mode = s.modeBefore;
        EXPECT_EQ(d.run(s.frame), s.expected) << s.name;
        // The stored flag is checked apart from the effects, because later frames are decoded by
        // the flag and not by what the window was told.
        EXPECT_EQ(d.mode.load(), s.modeAfter) << s.name;
    }
}

}  // namespace
}  // namespace liftdesk
