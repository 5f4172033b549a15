// What Set all writes and what it leaves out, from where each list's value came from.
#include <gtest/gtest.h>

#include "protocol/request_encoder.h"
#include "tests/support/scripted_inputs.h"
#include "window/port_rows.h"
#include "window/request_builder.h"
#include "window/set_all_plan.h"

namespace liftdesk::test {
namespace {

using C = ControlId;

// Gives every setting row the same origin; a test then overrides single rows through indexOf.
ValueOrigins allAt(ValueOrigin origin) {
    ValueOrigins origins;
    origins.fill(origin);
    return origins;
}

// Finds a row's place in ValueOrigins from its value list. The id must be the value list of some
// row, since any other id yields 0.
std::size_t indexOf(ControlId list) {
    for (const SettingRow& row : kSettingRows)
        if (row.valueList == list) return settingIndex(row);
    return 0;
}

TEST(SetAllPlan, ListsAtTheirStartUpEntryAreLeftOutAndNamed) {
    const ScriptedInputs inputs = startUpInputs();
    const SetAllPlan plan = planSetAll(allAt(ValueOrigin::StartUp), false, inputs);
    EXPECT_TRUE(plan.writes.empty());
    // The size must match before the loop below indexes leftOut.
    ASSERT_EQ(plan.leftOut.size(), kSettingRows.size());
    // The addresses are compared: leftOut points at the table's own rows and keeps their order.
    for (std::size_t i = 0; i < kSettingRows.size(); ++i) EXPECT_EQ(plan.leftOut[i], &kSettingRows[i]);
}

TEST(SetAllPlan, WritesWhatWasReadOrChosenAndTheFloorsShown) {
    ScriptedInputs inputs = startUpInputs();
    ValueOrigins origins = allAt(ValueOrigin::StartUp);
    origins[indexOf(C::DockingModeList)] = ValueOrigin::ReadFromUnit;
    // An option is sent by its selected index, while its text only serves as the value to show; a
    // time is sent from its text.
    inputs.selections[C::DockingModeList] = 2;
    inputs.texts[C::DockingModeList] = "analog dry contact";
    origins[indexOf(C::UnlockTime2List)] = ValueOrigin::Chosen;
    inputs.texts[C::UnlockTime2List] = "90";
    inputs.texts[portRow(3).floorBox] = "123";
    inputs.texts[portRow(5).floorBox] = "12x";  // refused by its own check

    const SetAllPlan plan = planSetAll(origins, false, inputs);
    // Settings come before floors, and the refused box of port 5 takes no place among the writes.
    ASSERT_EQ(plan.writes.size(), 3u);
    EXPECT_EQ(plan.writes[0].setting->valueList, C::DockingModeList);
    EXPECT_EQ(plan.writes[0].operation.param, 2);  // the entry read, as its Set button sends it
    EXPECT_EQ(plan.writes[0].value, "analog dry contact");
    EXPECT_EQ(plan.writes[1].setting->valueList, C::UnlockTime2List);
    // Times go out in steps of five seconds counted from 1, so 90 becomes 90 / 5 + 1 = 19.
    EXPECT_EQ(plan.writes[1].operation.param, secondsParam(90));
    // A floor write has no setting and is identified by its port.
    EXPECT_EQ(plan.writes[2].setting, nullptr);
    EXPECT_EQ(plan.writes[2].port, 3);
    EXPECT_EQ(plan.writes[2].operation.floor, "123");
    // Two rows have left their start-up origin, the docking mode and the second unlock time.
    EXPECT_EQ(plan.leftOut.size(), kSettingRows.size() - 2);
    ASSERT_EQ(plan.refused.size(), 1u);
    EXPECT_EQ(plan.refused[0].port, 5);
    EXPECT_EQ(plan.refused[0].noticeKey, "IDD_MESSAGE6");
}

// Being chosen by the user does not exempt a value from its own check.
TEST(SetAllPlan, ATimeOutOfRangeIsRefusedNotSent) {
    ScriptedInputs inputs = startUpInputs();
    ValueOrigins origins = allAt(ValueOrigin::StartUp);
    origins[indexOf(C::UnlockTime1List)] = ValueOrigin::Chosen;
    inputs.texts[C::UnlockTime1List] = "14";
    const SetAllPlan plan = planSetAll(origins, false, inputs);
    EXPECT_TRUE(plan.writes.empty());
    ASSERT_EQ(plan.refused.size(), 1u);
    EXPECT_EQ(plan.refused[0].noticeKey, "IDD_MESSAGE3");
}

// Set all checks a floor box exactly as the port's own Set button does: each text is written by
// one precisely when the other sends it, with the same notice when refused.
TEST(SetAllPlan, AFloorBoxIsCheckedAsItsOwnSetButtonChecksIt) {
    // The builder reads at most nine characters, so the texts of nine and ten digits lie on both
    // sides of that cut; both have more than five digits.
    const char* const texts[] = {"123", "0", "99999", "00012", "123456", "12x", "FF", " 12", "12 ", "-1",
                                 "1234567890", "123456789", "12\t", "\xEF\xBC\x91"};
    for (const bool extensionMode : {false, true})
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(text) + (extensionMode ? " (extension mode)" : ""));
            ScriptedInputs inputs = startUpInputs();
            inputs.texts[portRow(4).floorBox] = text;
            // Must agree with the ID 2 in the extension request built below, or the two frames
            // would differ in their address byte.
            inputs.texts[portRow(4).idBox] = "2";
            const SetAllPlan plan = planSetAll(allAt(ValueOrigin::StartUp), extensionMode, inputs);
            RequestBuilder builder;
            const UnitOperation op = extensionMode ? UnitOperation::setExt(2, 4, {}) : UnitOperation::setFloor(4, {});
            const RequestOutcome single = builder.build(op, true, [&](int port) { return inputs.text(portRow(port).floorBox); });
            // Exactly one of the two lists may hold an entry, which also makes the [0] accesses
            // below valid.
            ASSERT_EQ(plan.writes.size(), single.ready() ? 1u : 0u);
            ASSERT_EQ(plan.refused.size(), single.ready() ? 0u : 1u);
            // Whole frames are compared, so the address, the packed digits and the checksum must
            // all agree.
            if (single.ready())
                EXPECT_EQ(encodeRequest(plan.writes[0].operation)->bytes, single.frame.bytes);
            else
                EXPECT_EQ(plan.refused[0].noticeKey, single.noticeKey);
        }
}

}  // namespace
}  // namespace liftdesk::test
