// The plan of an apply against the unit model: what a profile writes, what it deletes of what the
// unit holds, and the requests reading that takes (none where the profile cannot delete).

#include <gtest/gtest.h>

#include "client/apply_plan.h"
#include "protocol/request_encoder.h"
#include "tests/client/fake_transport.h"
#include "sim/unit_model.h"

namespace liftdesk {
namespace {

std::string listed(const std::vector<PlannedValue>& values) {
    std::string out;
    for (const PlannedValue& v : values) out += "[" + v.section + "] " + v.key + "=" + v.value + "\n";
    return out;
}

TEST(ApplyPlan, SaysWhatAProfileWritesAndWhatOfTheUnitItDeletes) {
    const struct {
        const char* name;
        const char* profile;
        std::vector<UnitOperation> unitHolds;  // set on a fresh unit first
        int requests;                          // reads of the plan
        const char* writes;
        const char* deletes;
    } rows[] = {
        {"settings only: nothing to read", "[settings]\ncall=up-down\n", {}, 0, "[settings] call=up-down\n", ""},
        {"an emptied floor the unit holds",
         "[floors]\nport5=55\nport6=\nport7=\n",
         {UnitOperation::setFloor(6, "66")},
         2,
         "[floors] port5=55\n",
         "[floors] port6=66\n"},
        {"one listed extension floor deletes the others",
         "[settings]\nfunction=ext-setting\n[extensions]\nid1.port1=7\n",
         {UnitOperation::setExt(1, 1, "1"), UnitOperation::setExt(3, 3, "33"), UnitOperation::setExt(16, 16, "99999")},
         256,
         "[settings] function=ext-setting\n[extensions] id1.port1=7\n",
         "[extensions] id3.port3=33\n[extensions] id16.port16=99999\n"},
        {"an empty [extensions] deletes every one", "[extensions]\n", {UnitOperation::setExt(2, 5, "25")}, 256, "",
         "[extensions] id2.port5=25\n"},
        {"without [extensions] the unit's are left alone", "[floors]\nport1=1\n", {UnitOperation::setExt(2, 5, "25")}, 0,
         "[floors] port1=1\n", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UnitModel unit;
        for (const UnitOperation& op : row.unitHolds) ASSERT_TRUE(unit.handle(*encodeRequest(op)));
        test::FakeTransport line([&](const FrameBytes& request) { return test::bytesOf(unit.handle(RequestFrame{request})->bytes); });
        PairedExchange exchange(line, 100, 0, line.clock());
        UnitClient client(exchange);

        const auto profile = UnitProfile::fromIni(IniDocument::parse(row.profile));
        ASSERT_TRUE(profile);
        EXPECT_EQ(planRequestCount(profile.value()), row.requests);
        int lastProgress = 0;  // done + 1000 * total of the last call
        const Result<ApplyPlan> plan =
            planApply(client, profile.value(), nullptr, [&](int done, int total) { lastProgress = done + 1000 * total; });
        ASSERT_TRUE(plan);
        EXPECT_EQ(static_cast<int>(line.sent.size()), row.requests);
        EXPECT_EQ(lastProgress, row.requests * 1001);
        EXPECT_EQ(listed(plan.value().writes), row.writes);
        EXPECT_EQ(listed(plan.value().deletes), row.deletes);
        EXPECT_EQ(plan.value().deletesAnything(), *row.deletes != '\0');
        // Nothing was written: the unit still holds all it held.
        for (const UnitOperation& op : row.unitHolds)
            EXPECT_EQ(op.kind == UnitOperation::Kind::SetFloor ? unit.floor(op.port) : unit.extensionFloor(op.extensionId, op.port),
                      op.floor);
    }
}

// The one rule of what a write deletes, for liftctl's apply and the window's Write file into unit
// alike: a port floor the file empties only where the unit holds one, and with [extensions] each
// extension floor the unit holds that the file does not list.
TEST(ApplyPlan, DeletesOnlyWhatTheUnitHolds) {
    UnitProfile profile;
    profile.floors[2] = "";    // port 3 emptied; the unit holds 30 there
    profile.floors[3] = "";    // port 4 emptied; the unit holds nothing there
    profile.floors[4] = "12";  // port 5 written
    profile.hasExtensions = true;
    profile.extensions[{1, 1}] = "7";
    UnitHoldings held;
    held.floors = {{3, "30"}, {4, ""}};
    held.extensions = {{{1, 1}, "7"}, {{1, 2}, "8"}, {{2, 2}, ""}, {{16, 16}, "99"}};
    const ApplyPlan plan = planApply(profile, held);
    EXPECT_EQ(listed(plan.deletes), "[floors] port3=30\n[extensions] id1.port2=8\n[extensions] id16.port16=99\n");
    EXPECT_EQ(plan.deletesIn("floors"), 1);
    EXPECT_EQ(plan.deletesIn("extensions"), 2);
    // Without the section, extension floors are left alone.
    profile.hasExtensions = false;
    EXPECT_EQ(planApply(profile, held).deletesIn("extensions"), 0);
}

TEST(ApplyPlan, CountsBySection) {
    const ApplyPlan plan{{{"settings", "call", "none"}, {"floors", "port1", "1"}, {"floors", "port2", "2"}},
                         {{"extensions", "id1.port1", "9"}}};
    EXPECT_EQ(plan.writesIn("settings"), 1);
    EXPECT_EQ(plan.writesIn("floors"), 2);
    EXPECT_EQ(plan.writesIn("extensions"), 0);
    EXPECT_EQ(plan.deletesIn("extensions"), 1);
    EXPECT_EQ(plan.deletesIn("floors"), 0);
}

// A plan that cannot read the unit says why, and a stop ends it before the next request.
TEST(ApplyPlan, FailsWithTheRequestsErrorOrStops) {
    const auto profile = UnitProfile::fromIni(IniDocument::parse("[extensions]\n"));
    ASSERT_TRUE(profile);
    test::FakeTransport silent;
    PairedExchange exchange(silent, 100, 0, silent.clock());
    UnitClient client(exchange);
    const Result<ApplyPlan> unanswered = planApply(client, profile.value());
    ASSERT_FALSE(unanswered);
    EXPECT_EQ(unanswered.error().code, ErrorCode::NoAnswer);
    EXPECT_EQ(unanswered.error().subject, "get ext 1 1");

    const std::atomic<bool> stop{true};
    const std::size_t sentBefore = silent.sent.size();
    const Result<ApplyPlan> stopped = planApply(client, profile.value(), &stop);
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().code, ErrorCode::Interrupted);
    EXPECT_EQ(silent.sent.size(), sentBefore);
}

}  // namespace
}  // namespace liftdesk
