// The window's dispatcher is the reader the unit's answers are written for: every answer is run
// through it here and must land where the window's own rules put it.

#include <gtest/gtest.h>

#include "protocol/floor_codec.h"
#include "window/port_rows.h"
#include "window/response_dispatcher.h"
#include "window/setting_rows.h"
#include "window/trace.h"
#include "sim/unit_model.h"

namespace liftdesk {
namespace {

using E = WindowEffect;
using C = ControlId;

// The window's reader and the unit joined without a line between them. Both keep their state from
// one ask() to the next, so what an earlier request set is what a later one in the same test
// reads.
struct Window {
    // Declared before the dispatcher, which is built with it: members are initialised in
    // declaration order. The dispatcher switches this very object, so a test can read the mode
    // after an answer.
    ExtensionMode mode{false};
    // Texts are looked up as their own key in angle brackets, so expectations name the key and do
    // not depend on a language.
    ResponseDispatcher dispatcher{[](const std::string& key, int) { return "<" + key + ">"; }, mode};
    UnitModel unit;

    // The trace sink is set through a free function, not held by this object, so the destructor
    // has to replace it again.
    Window() { setTraceSink([](const std::string&) {}); }
    ~Window() { setTraceSink({}); }

    // Lets the unit answer the request, then dispatches the answer's bytes and returns the effects
    // in the order they were produced. A missing answer fails the test without stopping it and
    // gives an empty list.
    WindowEffects ask(const RequestFrame& request) {
        WindowEffects out;
        const auto answer = unit.handle(request);
        EXPECT_TRUE(answer) << frameToHex(request.bytes);
        if (answer) {
            EXPECT_TRUE(dispatcher.dispatch(answer->bytes, out)) << frameToHex(answer->bytes);
        }
        return out;
    }
    // The code selects the plain or the extension set command. The address goes into the frame as
    // given, so callers pass it already converted, by port() or compositeAddress().
    WindowEffects setFloor(std::uint8_t code, std::uint8_t address, const char* floor) {
        PackedFloor packed{};
        EXPECT_TRUE(packFloor(floor, packed));
        return ask(RequestFrame::create(code, address, packed.flags, packed.digits[0], packed.digits[1], packed.digits[2]));
    }
};

// Converted once for the query command; the set and delete requests below use the same result, so
// all three address one port.
std::uint8_t port(int p) { return adjustRequestParam(CMD_FLOOR_QUERY, static_cast<std::uint8_t>(p)); }

TEST(UnitAnswersInTheWindow, FloorsOfEveryPortLandInTheirOwnBox) {
    Window w;
    for (int p = 1; p <= 16; ++p) {
        SCOPED_TRACE(p);
        // Setting yields the notice alone; the box is filled only by the query that follows.
        EXPECT_EQ(w.setFloor(CMD_FLOOR_SET, port(p), "123"), WindowEffects{E::notice("<IDD_MESSAGE7>")});
        EXPECT_EQ(w.ask(RequestFrame::create(CMD_FLOOR_QUERY, port(p))),
                  WindowEffects{E::setText(portRow(p).floorBox, "123")});
        // The delete answer itself writes "ffffff" into the box, unlike the later query of the
        // port it has just unset.
        EXPECT_EQ(w.ask(RequestFrame::create(CMD_FLOOR_DELETE, port(p))),
                  WindowEffects{E::setText(portRow(p).floorBox, "ffffff")});
        // An unset port empties its box rather than showing stale digits.
        EXPECT_EQ(w.ask(RequestFrame::create(CMD_FLOOR_QUERY, port(p))), WindowEffects{E::setText(portRow(p).floorBox, "")});
    }
}

TEST(UnitAnswersInTheWindow, DeleteAllIsANoticeNotABox) {
    Window w;
    // The expected list is in parentheses because the preprocessor would split the macro's
    // arguments at a comma that stands only inside braces.
    EXPECT_EQ(w.ask(RequestFrame::create(CMD_EXT_DELETE, 0, kDeleteAllFlags)), (WindowEffects{E::clearPortBoxes(), E::notice("<IDD_MESSAGE29>")}));
}

TEST(UnitAnswersInTheWindow, PortFunctionFourTakesTheWindowIntoExtensionMode) {
    Window w;
    // Function 4 is reported as list index 3, since the list counts from 0. Effects are compared
    // in order, and a set puts its notice, text and value before the mode effects.
    EXPECT_EQ(w.ask(RequestFrame::create(CMD_PORT_FUNCTION, 4)),
              (WindowEffects{E::notice("<IDD_MESSAGE25>"), E::setText(resultBoxOf(CMD_PORT_FUNCTION), "<IDD1020_ITEM4>"),
                             E::valueRead(ControlId::PortFunctionList, 3), E::idColumn(true), E::refreshHeaders(true),
                             E::clearPortBoxes()}));
    EXPECT_TRUE(w.mode.load());

    // A window started afresh learns the mode from the query answer.
    ExtensionMode freshMode{false};
    // It needs a mode of its own: w.mode is already true by now and would hide whether the query
    // answer switched it.
    ResponseDispatcher fresh{[](const std::string& key, int) { return "<" + key + ">"; }, freshMode};
    WindowEffects out;
    // Parameter 5 reads the function instead of setting it, and w.unit still holds 4. Here the
    // mode effects come before the text and value, the reverse of the set above.
    fresh.dispatch(w.unit.handle(RequestFrame::create(CMD_PORT_FUNCTION, 5))->bytes, out);
    EXPECT_EQ(out, (WindowEffects{E::idColumn(true), E::clearPortBoxes(), E::refreshHeaders(true),
                                  E::setText(resultBoxOf(CMD_PORT_FUNCTION), "<IDD1020_ITEM4>"),
                                  E::valueRead(ControlId::PortFunctionList, 3)}));
    EXPECT_TRUE(freshMode.load());

    EXPECT_EQ(w.ask(RequestFrame::create(CMD_PORT_FUNCTION, 1)),
              (WindowEffects{E::notice("<IDD_MESSAGE22>"), E::setText(resultBoxOf(CMD_PORT_FUNCTION), "<IDD1020_ITEM1>"),
                             E::valueRead(ControlId::PortFunctionList, 0), E::idColumn(false), E::refreshHeaders(false),
                             E::clearPortBoxes()}));
    EXPECT_FALSE(w.mode.load());
}

TEST(UnitAnswersInTheWindow, ExtensionFloorsLandInThePortOfTheirAddress) {
    Window w;
    // Brings unit and window into extension mode before the first extension request; the effects
    // are checked in the test above.
    w.ask(RequestFrame::create(CMD_PORT_FUNCTION, 4));
    // The box follows the port part of the address alone: 1/5 and 16/5 both land in the box of
    // port 5.
    for (int id : {1, 2, 16})
        for (int p : {1, 5, 10, 16}) {
            SCOPED_TRACE(std::to_string(id) + "/" + std::to_string(p));
            const auto address = compositeAddress(id, p);
            EXPECT_EQ(w.setFloor(CMD_EXT_SET, address, "98765"), WindowEffects{E::notice("<IDD_MESSAGE7>")});
            EXPECT_EQ(w.ask(RequestFrame::create(CMD_EXT_QUERY, address)),
                      WindowEffects{E::setText(portRow(p).floorBox, "98765")});
            EXPECT_EQ(w.ask(RequestFrame::create(CMD_EXT_DELETE, address)),
                      WindowEffects{E::setText(portRow(p).floorBox, "ffffff")});
        }
}

// One request and the exact effects, in order, that its answer must cause.
struct SettingRow {
    RequestFrame request;
    WindowEffects expected;
};

TEST(UnitAnswersInTheWindow, SettingsShowTheirNoticeAndTheirValue) {
    // The order of the rows matters: a query expects what the rows before it left, first the
    // unit's initial value and later the one just set. Queries give no notice. Unlock times fit (n
    // - 1) * 5: 7 shows 30 and 241 shows 1200, with index -1 and the text as value. Card
    // permission counts from 1 (2 is index 1), docking mode from 0 (3 is index 3).
    const SettingRow rows[] = {
        {RequestFrame::create(CMD_CARD_PERMISSION, 3),
         {E::setText(resultBoxOf(CMD_CARD_PERMISSION), "<IDD1008_ITEM1>"), E::valueRead(C::CardPermissionList, 0)}},
        {RequestFrame::create(CMD_CARD_PERMISSION, 2),
         {E::notice("<IDD_MESSAGE9>"), E::setText(resultBoxOf(CMD_CARD_PERMISSION), "<IDD1008_ITEM2>"), E::valueRead(C::CardPermissionList, 1)}},
        {RequestFrame::create(CMD_CARD_PERMISSION, 3),
         {E::setText(resultBoxOf(CMD_CARD_PERMISSION), "<IDD1008_ITEM2>"), E::valueRead(C::CardPermissionList, 1)}},
        {RequestFrame::create(CMD_UNLOCK_TIME_1, 0xFF),
         {E::setText(resultBoxOf(CMD_UNLOCK_TIME_1), "60"), E::valueRead(C::UnlockTime1List, -1, "60")}},
        {RequestFrame::create(CMD_UNLOCK_TIME_1, 241),
         {E::notice("<IDD_MESSAGE10>"), E::setText(resultBoxOf(CMD_UNLOCK_TIME_1), "1200"), E::valueRead(C::UnlockTime1List, -1, "1200")}},
        {RequestFrame::create(CMD_UNLOCK_TIME_1, 0xFF),
         {E::setText(resultBoxOf(CMD_UNLOCK_TIME_1), "1200"), E::valueRead(C::UnlockTime1List, -1, "1200")}},
        {RequestFrame::create(CMD_UNLOCK_TIME_2, 7),
         {E::notice("<IDD_MESSAGE11>"), E::setText(resultBoxOf(CMD_UNLOCK_TIME_2), "30"), E::valueRead(C::UnlockTime2List, -1, "30")}},
        {RequestFrame::create(CMD_UNLOCK_TIME_2, 0xFF),
         {E::setText(resultBoxOf(CMD_UNLOCK_TIME_2), "30"), E::valueRead(C::UnlockTime2List, -1, "30")}},
        {RequestFrame::create(CMD_SYSTEM_TYPE, 2),
         {E::notice("<IDD_MESSAGE13>"), E::setText(resultBoxOf(CMD_SYSTEM_TYPE), "<IDD1014_ITEM2>"), E::valueRead(C::SystemTypeList, 1)}},
        {RequestFrame::create(CMD_SYSTEM_TYPE, 3),
         {E::setText(resultBoxOf(CMD_SYSTEM_TYPE), "<IDD1014_ITEM2>"), E::valueRead(C::SystemTypeList, 1)}},
        {RequestFrame::create(CMD_DOCKING_MODE, 4),
         {E::setText(resultBoxOf(CMD_DOCKING_MODE), "<IDD1016_ITEM1>"), E::valueRead(C::DockingModeList, 0)}},
        {RequestFrame::create(CMD_DOCKING_MODE, 3),
         {E::notice("<IDD_MESSAGE17>"), E::setText(resultBoxOf(CMD_DOCKING_MODE), "<IDD1016_ITEM4>"), E::valueRead(C::DockingModeList, 3)}},
        {RequestFrame::create(CMD_DOCKING_MODE, 4),
         {E::setText(resultBoxOf(CMD_DOCKING_MODE), "<IDD1016_ITEM4>"), E::valueRead(C::DockingModeList, 3)}},
        {RequestFrame::create(CMD_ELEVATOR_CALL, 1),
         {E::notice("<IDD_MESSAGE20>"), E::setText(resultBoxOf(CMD_ELEVATOR_CALL), "<IDD1019_ITEM2>"), E::valueRead(C::ElevatorCallList, 1)}},
        {RequestFrame::create(CMD_ELEVATOR_CALL, 3),
         {E::setText(resultBoxOf(CMD_ELEVATOR_CALL), "<IDD1019_ITEM2>"), E::valueRead(C::ElevatorCallList, 1)}},
        {RequestFrame::create(CMD_PORT_FUNCTION, 5),
         {E::setText(resultBoxOf(CMD_PORT_FUNCTION), "<IDD1020_ITEM1>"), E::valueRead(C::PortFunctionList, 0)}},
    };
    // One window serves all rows; a new one for each would lose the values that the later queries
    // read back.
    Window w;
    for (const auto& row : rows) {
        SCOPED_TRACE(frameToHex(row.request.bytes));
        EXPECT_EQ(w.ask(row.request), row.expected);
    }
}

}  // namespace
}  // namespace liftdesk
