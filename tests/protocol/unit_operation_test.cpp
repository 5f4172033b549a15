// A request as a value: the command words it is shown as, and which decoded answers answer it (a
// stale answer about another port, ID, setting, value or floor never does).
#include <gtest/gtest.h>

#include <string>

#include "protocol/unit_operation.h"

namespace liftdesk {
namespace {

using Op = UnitOperation;

// The name must be one findSetting knows, since its result is dereferenced straight away.
const SettingSpec& setting(const char* name) { return *findSetting(name); }

// A parameter is shown by the word its setting has for it, so 1 reads "analog-protocol" for
// docking but "analog" for system, while a time reads as its seconds. The extension calls take the
// ID first and then the port. A zero port or ID and an empty floor add no word, so deleteExt(3, 0)
// reads "delete ext 3".
TEST(UnitOperation, IsShownAsTheCommandWordsThatMakeIt) {
    const struct {
        Op op;
        const char* label;
    } rows[] = {
        {Op::getFloor(12), "get floor 12"},
        {Op::setFloor(3, "123"), "set floor 3 123"},
        {Op::deleteFloor(16), "delete floor 16"},
        {Op::getExt(16, 16), "get ext 16 16"},
        {Op::setExt(2, 5, "7"), "set ext 2 5 7"},
        {Op::deleteExt(1, 1), "delete ext 1 1"},
        {Op::getSetting(setting("call")), "get call"},
        {Op::setSetting(setting("docking"), 1), "set docking analog-protocol"},
        {Op::setSetting(setting("unlock1"), secondsParam(30)), "set unlock1 30"},
        {Op::setSetting(setting("system"), 1), "set system analog"},
        {Op::deleteAll(), "delete-all"},
        // A byte no option has is named as a parameter.
        {Op::setSetting(setting("docking"), 9), "set docking (parameter 9)"},
        {Op::setSetting(setting("unlock2"), 0), "set unlock2 (parameter 0)"},
        // What an answer leaves open is left out.
        {Op::getFloor(0), "get floor"},
        {Op::setExt(0, 0, ""), "set ext"},
        {Op::deleteExt(3, 0), "delete ext 3"},
    };
    for (const auto& row : rows) EXPECT_EQ(operationLabel(row.op), row.label);
}

// No row is both a floor kind and an extension kind, and settings and delete-all are neither. Code
// that branches on the two must therefore handle those apart, rather than take "not a floor" to
// mean "an extension".
TEST(UnitOperation, KnowsQueriesFloorsAndExtensionFloors) {
    const struct {
        Op op;
        bool query, floor, ext;
    } rows[] = {
        {Op::getFloor(1), true, true, false},
        {Op::setFloor(1, "1"), false, true, false},
        {Op::deleteFloor(1), false, true, false},
        {Op::getExt(1, 1), true, false, true},
        {Op::setExt(1, 1, "1"), false, false, true},
        {Op::deleteExt(1, 1), false, false, true},
        {Op::getSetting(setting("card")), true, false, false},
        {Op::setSetting(setting("card"), 1), false, false, false},
        {Op::deleteAll(), false, false, false},
    };
    for (const auto& row : rows) {
        // These rows have no text of their own, so the label tells which one failed.
        SCOPED_TRACE(operationLabel(row.op));
        EXPECT_EQ(row.op.isQuery(), row.query);
        EXPECT_EQ(row.op.isFloorKind(), row.floor);
        EXPECT_EQ(row.op.isExtKind(), row.ext);
    }
}

// An answer as decoded: the unit echoes what it can; 0, "" and no parameter mean it does not say.
Op withoutParam(Op op) {
    // Zeroing the number alone would not do: 0 is a parameter a set can carry, as in "set unlock2
    // (parameter 0)". The flag is what marks it as absent.
    op.hasParam = false;
    op.param = 0;
    return op;
}

// The kind and the setting must match; a port, ID, floor or value counts against the answer only
// if the answer gives one. A query for port 12 accepts an answer with port 0 but not one with port
// 11. A blank never makes up for a wrong kind: deleteFloor(0) names no port, yet it does not
// answer delete-all.
TEST(UnitOperation, AnAnswerAnswersOnlyTheRequestItEchoes) {
    const struct {
        const char* why;
        Op request;
        Op answer;
        bool answers;
    } rows[] = {
        {"the same query", Op::getFloor(12), Op::getFloor(12), true},
        {"a port the answer does not name", Op::getFloor(12), Op::getFloor(0), true},
        {"another port: a late answer to an earlier query", Op::getFloor(12), Op::getFloor(11),
         false},
        {"another kind", Op::getFloor(12), Op::deleteFloor(12), false},
        {"a normal floor for an extension floor", Op::getExt(1, 12), Op::getFloor(12), false},
        {"the same extension floor", Op::setExt(2, 5, "7"), Op::setExt(2, 5, "7"), true},
        {"another ID", Op::getExt(2, 5), Op::getExt(3, 5), false},
        {"an ID the answer does not name", Op::getExt(2, 5), Op::getExt(0, 5), true},
        {"the floor echoed", Op::setFloor(3, "123"), Op::setFloor(3, "123"), true},
        {"another floor echoed", Op::setFloor(3, "123"), Op::setFloor(3, "124"), false},
        {"no floor echoed", Op::setFloor(3, "123"), Op::setFloor(3, ""), true},
        {"the value acknowledged", Op::setSetting(setting("docking"), 2),
         Op::setSetting(setting("docking"), 2), true},
        {"another value acknowledged", Op::setSetting(setting("docking"), 2),
         Op::setSetting(setting("docking"), 1), false},
        {"an acknowledgement that names no value",
         Op::setSetting(setting("unlock1"), secondsParam(45)),
         withoutParam(Op::setSetting(setting("unlock1"), 0)), true},
        {"another setting", Op::getSetting(setting("unlock1")), Op::getSetting(setting("unlock2")),
         false},
        {"a query for a set", Op::setSetting(setting("call"), 1), Op::getSetting(setting("call")),
         false},
        {"delete-all", Op::deleteAll(), Op::deleteAll(), true},
        {"a single delete for delete-all", Op::deleteAll(), Op::deleteFloor(0), false},
    };
    // Values follow the same rule as ports: docking set to 2 refuses an acknowledgement of 1,
    // while unlock1 set to 45 seconds accepts one that carries no parameter.
    for (const auto& row : rows)
        EXPECT_EQ(answersRequest(row.request, row.answer), row.answers) << row.why;
}

}  // namespace
}  // namespace liftdesk
