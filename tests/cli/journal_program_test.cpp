// The journal of writes with liftctl and the simulated unit on a pseudo-terminal: an apply undone
// whole, an apply killed at any point undone exactly, a unit changed by another program since, two
// programs writing at once, and a journal whose last line was torn.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "simulated_unit.h"
#include "tests/support/child_process.h"
#include "tests/support/eventually.h"
#include "tests/support/liftctl_fixture.h"

namespace liftdesk {
namespace {

using test::ChildProcess;
using test::Finished;
using test::readFile;
using test::Unit;

// What the unit holds before: ext-setting, some floors, eight extension pairs.
const char* const kBefore =
    "[settings]\ndocking=analog-protocol\nsystem=digital\ncard=auto\nunlock1=90\nunlock2=300\ncall=down\n"
    "function=ext-setting\n[floors]\nport1=1\nport2=22\nport3=333\nport6=6\nport7=77\nport16=16161\n"
    "[extensions]\nid1.port1=11\nid1.port2=12\nid2.port5=25\nid3.port3=33\nid7.port7=77\nid9.port2=92\n"
    "id16.port1=161\nid16.port16=99999\n";
// What the apply writes: every setting and floor (four emptied: deletes), six pairs; four of the
// unit's pairs are not listed and go. 7 + 16 + 6 + 4 = 33 writes.
const char* const kAfter =
    "[settings]\ndocking=digital-dry-contact\nsystem=analog\ncard=manual\nunlock1=15\nunlock2=1200\ncall=up-down\n"
    "function=ext-setting\n[floors]\nport1=9\nport2=\nport3=333\nport4=4\nport5=55\nport6=\nport7=7\nport8=8\n"
    "port9=9\nport10=10\nport11=11\nport12=\nport13=13\nport14=14\nport15=15\nport16=\n"
    "[extensions]\nid1.port1=1\nid2.port5=52\nid4.port4=44\nid9.port2=92\nid12.port12=1212\nid16.port16=6\n";
constexpr int kAfterWrites = 33;

int occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
    return n;
}

class JournalProgram : public test::LiftctlFixture {
protected:
    Finished on(const Unit& unit, std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", unit.link()});
        return liftctl(args);
    }
    // Another program (another user's liftctl, with a journal of its own) writes the unit.
    Finished byAnotherProgram(const Unit& unit, std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", unit.link()});
        return liftctl(args, {{"XDG_STATE_HOME", dir_.file("another")}});
    }
    std::string dump(const Unit& unit) {
        const Finished r = on(unit, {"dump"});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
    std::string profile(const std::string& name, const char* text) {
        test::writeFile(dir_.file(name), text);
        return dir_.file(name);
    }
    // A unit that holds kBefore, written there by another program.
    void holdBefore(const Unit& unit) {
        const Finished r = byAnotherProgram(unit, {"apply", "--yes", profile("before.ini", kBefore)});
        ASSERT_EQ(r.status, 0) << r.err;
    }
};

TEST_F(JournalProgram, UndoAfterAWholeApplyGivesBackWhatTheUnitHeld) {
    Unit unit(dir_, "ttyUnit");
    ASSERT_TRUE(unit.ready()) << unit.log();
    holdBefore(unit);
    const std::string before = dump(unit);

    const Finished apply = on(unit, {"apply", "--yes", profile("after.ini", kAfter)});
    ASSERT_EQ(apply.status, 0) << apply.err;
    const std::string after = dump(unit);
    ASSERT_NE(after, before);

    const Finished undo = on(unit, {"undo", "--yes"});
    EXPECT_EQ(undo.status, 0) << undo.err;
    EXPECT_EQ(undo.out.rfind("undone apply " + dir_.file("after.ini") + " of ", 0), 0u) << undo.out;
    EXPECT_EQ(dump(unit), before);

    // The undo is a group of its own: undoing it writes the apply's values again.
    const Finished history = on(unit, {"history"});
    EXPECT_EQ(history.status, 0) << history.err;
    EXPECT_EQ(occurrences(history.out, "\n"), 2) << history.out;
    EXPECT_NE(history.out.find("liftctl apply " + dir_.file("after.ini") + ": 33 values, 33 acknowledged; undone at "),
              std::string::npos)
        << history.out;
    ASSERT_EQ(on(unit, {"undo", "--yes"}).status, 0);
    EXPECT_EQ(dump(unit), after);
}

// SIGKILL lands after k writes were recorded (the k-th sent or not, answered or not): the undo
// that follows leaves the unit byte for byte as it was.
TEST_F(JournalProgram, AnApplyKilledAtAnyPointIsUndoneExactly) {
    // The unit holding kBefore, kept as its state file: each case starts a unit from a copy.
    const std::string state = dir_.file("before-state.ini");
    {
        Unit seed(dir_, "ttySeed", {"--state", state});
        ASSERT_TRUE(seed.ready()) << seed.log();
        holdBefore(seed);
    }
    std::string before;
    const int killedAfter[] = {1, 2, 7, 16, 23, 28, kAfterWrites};
    for (const int k : killedAfter) {
        SCOPED_TRACE("killed after " + std::to_string(k) + " writes recorded");
        const std::string name = "ttyKill" + std::to_string(k);
        test::writeFile(dir_.file(name + ".ini"), readFile(state));
        // Each answer comes 5 ms late: the kill lands while the k-th write is on its way.
        Unit unit(dir_, name, {"--state", dir_.file(name + ".ini"), "--delay-ms", "5"});
        ASSERT_TRUE(unit.ready()) << unit.log();
        if (before.empty()) before = dump(unit);
        const int recorded = occurrences(readFile(journal()), "\"step\":\"change\"");

        ChildProcess apply;
        ASSERT_TRUE(apply.start({LIFTCTL_PATH, "--port", unit.link(), "apply", "--yes", profile("after.ini", kAfter)},
                                dir_.file("apply.out"), dir_.file("apply.err")));
        ASSERT_TRUE(test::eventually(
            [&] { return occurrences(readFile(journal()), "\"step\":\"change\"") >= recorded + k; }))
            << readFile(dir_.file("apply.err"));
        apply.signal(SIGKILL);
        EXPECT_EQ(apply.wait(), 128 + SIGKILL);
        // Past the first write (docking), the unit holds something else; the first may not have gone yet.
        if (k > 1) {
            EXPECT_EQ(on(unit, {"get", "docking"}).out, "digital-dry-contact\n");
        }

        const Finished undo = on(unit, {"undo", "--yes"});
        EXPECT_EQ(undo.status, 0) << undo.err;
        EXPECT_EQ(dump(unit), before);
    }
}

// Another program changed a value between the apply and the undo: the undo names it and writes
// nothing at all; --force writes every value back.
TEST_F(JournalProgram, AValueChangedSinceStopsTheUndoUnlessForced) {
    Unit unit(dir_, "ttyUnit");
    ASSERT_TRUE(unit.ready()) << unit.log();
    ASSERT_EQ(on(unit, {"apply", "--yes", profile("p.ini", "[settings]\ndocking=2\n[floors]\nport3=123\nport4=44\n")}).status, 0);
    ASSERT_EQ(byAnotherProgram(unit, {"set", "floor", "4", "999"}).status, 0);
    const int requests = unit.requests();

    const Finished refused = on(unit, {"undo", "--yes"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("1 value was changed since by another program or person; nothing was written"),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("\n  [floors] port4: holds 999, was written 44, before (none)\n"), std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.err.find("port3"), std::string::npos) << refused.err;
    EXPECT_EQ(unit.requests(), requests + 3);  // the three values read, nothing written

    const Finished forced = on(unit, {"undo", "--yes", "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(on(unit, {"get", "floor", "4"}).out, "\n");
    EXPECT_EQ(on(unit, {"get", "floor", "3"}).out, "\n");
    EXPECT_EQ(on(unit, {"get", "docking"}).out, "disabled\n");
}

// delete-all reads every floor and extension floor first: its undo puts back each that held one.
TEST_F(JournalProgram, ADeleteAllIsUndoneWhole) {
    Unit unit(dir_, "ttyUnit");
    ASSERT_TRUE(unit.ready()) << unit.log();
    holdBefore(unit);
    const std::string before = dump(unit);
    ASSERT_EQ(on(unit, {"delete-all", "--yes"}).status, 0);
    EXPECT_EQ(on(unit, {"get", "floor", "16"}).out, "\n");
    const Finished undo = on(unit, {"undo", "--yes"});
    EXPECT_EQ(undo.status, 0) << undo.err;
    EXPECT_NE(undo.out.find(": 14 values written back\n"), std::string::npos) << undo.out;  // 6 floors, 8 pairs
    EXPECT_EQ(dump(unit), before);
}

// Two programs writing at once: each step is a whole line of the one journal, and each group has
// every change with its outcome.
TEST_F(JournalProgram, TwoProgramsWritingAtOnceKeepOneWholeJournal) {
    Unit a(dir_, "ttyA"), b(dir_, "ttyB");
    ASSERT_TRUE(a.ready() && b.ready());
    holdBefore(a);
    holdBefore(b);
    ChildProcess first, second;
    const std::string file = profile("after.ini", kAfter);
    ASSERT_TRUE(first.start({LIFTCTL_PATH, "--port", a.link(), "apply", "--yes", file}, dir_.file("a.out"), dir_.file("a.err")));
    ASSERT_TRUE(second.start({LIFTCTL_PATH, "--port", b.link(), "apply", "--yes", file}, dir_.file("b.out"), dir_.file("b.err")));
    EXPECT_EQ(first.wait(), 0) << readFile(dir_.file("a.err"));
    EXPECT_EQ(second.wait(), 0) << readFile(dir_.file("b.err"));

    const std::string text = readFile(journal());
    EXPECT_EQ(occurrences(text, "\n{\"group\":") + 1, occurrences(text, "\n")) << "every line is one step";
    for (const Unit* unit : {&a, &b}) {
        const Finished history = on(*unit, {"--json", "history"});
        EXPECT_EQ(history.status, 0);
        EXPECT_EQ(history.err, "");
        EXPECT_EQ(occurrences(history.out, "\"outcome\":\"acknowledged\""), kAfterWrites) << history.out;
        EXPECT_EQ(occurrences(history.out, "\n"), kAfterWrites);
    }
}

// A power cut tore the journal's last line: history says so and lists the rest; the next write
// starts a line of its own after it.
TEST_F(JournalProgram, ATornLastLineIsSkippedWithAWord) {
    Unit unit(dir_, "ttyUnit");
    ASSERT_TRUE(unit.ready()) << unit.log();
    ASSERT_EQ(on(unit, {"set", "floor", "3", "123"}).status, 0);
    test::writeFile(journal(), readFile(journal()) + "{\"group\":\"20261218T0820-1-1\",\"step\":\"chan");

    const Finished torn = on(unit, {"history"});
    EXPECT_EQ(torn.status, 0);
    EXPECT_NE(torn.err.find("skipped its last line, cut short (a write interrupted by a power cut or a crash)"),
              std::string::npos)
        << torn.err;
    EXPECT_EQ(occurrences(torn.out, "liftctl set: 1 value, 1 acknowledged\n"), 1) << torn.out;

    ASSERT_EQ(on(unit, {"set", "floor", "4", "44"}).status, 0);
    const Finished after = on(unit, {"history"});
    EXPECT_EQ(occurrences(after.out, "liftctl set: 1 value, 1 acknowledged\n"), 2) << after.out << after.err;
    EXPECT_EQ(after.err.find("cut short"), std::string::npos) << after.err;
    EXPECT_NE(after.err.find("skipped 1 line that"), std::string::npos) << after.err;
    const Finished undo = on(unit, {"undo", "--yes"});
    EXPECT_EQ(undo.status, 0) << undo.err;
    EXPECT_EQ(on(unit, {"get", "floor", "4"}).out, "\n");
}

}  // namespace
}  // namespace liftdesk
