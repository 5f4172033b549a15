// The journal of writes without a unit: its lines read back into groups (strange names, outcomes,
// lines that are no step, a torn last line and the line after it), and the undo's plan from what
// the unit holds now.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/undo_plan.h"
#include "client/write_journal.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk {
namespace {

using test::readFile;

JournalChange change(const char* section, const char* key, std::optional<std::string> before, const char* written) {
    JournalChange c;
    c.item = {section, key};
    c.before = std::move(before);
    c.written = written;
    c.label = "set";
    return c;
}

class JournalTest : public ::testing::Test {
protected:
    std::unique_ptr<WriteJournal> open(GroupStart start) {
        Result<std::unique_ptr<WriteJournal>> journal = WriteJournal::open(folder(), std::move(start));
        EXPECT_TRUE(journal.ok());
        return journal ? std::move(journal.value()) : nullptr;
    }
    std::string folder() const { return dir_.file("state/liftdesk"); }
    std::string path() const { return journalPath(folder()); }
    JournalReading read() const {
        Result<JournalReading> journal = readJournal(path());
        EXPECT_TRUE(journal.ok());
        return journal ? journal.value() : JournalReading{};
    }

    test::ScratchDir dir_;
};

TEST_F(JournalTest, AGroupReadsBackWithEveryChangeAndItsOutcome) {
    // A name with quotes, a backslash, a control character and UTF-8 travels whole.
    const std::string line = "tcp://[fd00::7]:4001/\"q\"\\\t\xE4\xB8\xAD";
    auto journal = open({"liftctl", "apply", line, 9600, true, "unit \"a\".ini", ""});
    ASSERT_TRUE(journal);
    ASSERT_TRUE(journal->recordRequest({change("floors", "port3", "12", "123")}).ok());
    ASSERT_TRUE(journal->recordOutcome(1, WriteOutcome::Acknowledged).ok());
    ASSERT_TRUE(journal->recordRequest({change("floors", "port4", "", ""), change("extensions", "id2.port5", "7", "")}).ok());
    ASSERT_TRUE(journal->recordOutcome(2, WriteOutcome::Unknown).ok());
    ASSERT_TRUE(journal->recordRequest({change("settings", "docking", std::nullopt, "disabled")}).ok());
    ASSERT_TRUE(journal->end("stopped").ok());

    const JournalReading reading = read();
    EXPECT_EQ(reading.skippedLines, 0);
    ASSERT_EQ(reading.groups.size(), 1u);
    const JournalGroup& group = reading.groups[0];
    EXPECT_EQ(group.id, journal->groupId());
    EXPECT_EQ(group.start.line, line);
    EXPECT_EQ(group.start.file, "unit \"a\".ini");
    EXPECT_EQ(group.start.speed, 9600);
    EXPECT_EQ(group.result, "stopped");
    ASSERT_EQ(group.changes.size(), 4u);
    const struct {
        int request;
        std::string key;
        std::optional<std::string> before;
        std::string written;
        WriteOutcome outcome;
    } expected[] = {
        {1, "port3", "12", "123", WriteOutcome::Acknowledged},
        {2, "port4", "", "", WriteOutcome::Unknown},
        {2, "id2.port5", "7", "", WriteOutcome::Unknown},
        {3, "docking", std::nullopt, "disabled", WriteOutcome::Pending},  // no answer recorded
    };
    for (std::size_t i = 0; i < group.changes.size(); ++i) {
        EXPECT_EQ(group.changes[i].request, expected[i].request) << i;
        EXPECT_EQ(group.changes[i].item.key, expected[i].key) << i;
        EXPECT_EQ(group.changes[i].before, expected[i].before) << i;
        EXPECT_EQ(group.changes[i].written, expected[i].written) << i;
        EXPECT_EQ(group.changes[i].outcome, expected[i].outcome) << i;
    }
}

// A line cut short at the end is skipped and said to be the last; the next append starts a line of
// its own after it; lines that are no step (another tool's text) are skipped too.
TEST_F(JournalTest, ATornLastLineIsSkippedAndTheNextStepStartsALineOfItsOwn) {
    auto first = open({"liftctl", "set", "/dev/ttyUSB0", 9600, true, "", ""});
    ASSERT_TRUE(first && first->recordRequest({change("floors", "port1", "", "1")}).ok());
    const std::string whole = readFile(path());
    const std::string cases[] = {
        "{\"group\":\"x\",\"step\":\"cha",                     // cut inside a string
        "{\"group\":\"" + first->groupId() + "\",\"step\":\"end\"}",  // a whole object, but no newline after it
    };
    for (const std::string& torn : cases) {
        test::writeFile(path(), whole + torn);
        const JournalReading reading = read();
        EXPECT_TRUE(reading.tornLastLine) << torn;
        EXPECT_EQ(reading.skippedLines, 1) << torn;
        ASSERT_EQ(reading.groups.size(), 1u);
        EXPECT_EQ(reading.groups[0].result, "") << torn;
    }
    auto second = open({"liftctl", "set", "/dev/ttyUSB0", 9600, true, "", ""});
    ASSERT_TRUE(second && second->recordRequest({change("floors", "port2", "", "2")}).ok());
    test::writeFile(path(), readFile(path()) + "not json\n[1,2]\n{\"step\":\"begin\"}\n");
    const JournalReading reading = read();
    EXPECT_FALSE(reading.tornLastLine);
    EXPECT_EQ(reading.skippedLines, 3);
    ASSERT_EQ(reading.groups.size(), 2u);
    EXPECT_EQ(reading.groups[1].changes.size(), 1u);
}

TEST_F(JournalTest, AMissingJournalIsEmpty) {
    const JournalReading reading = read();
    EXPECT_TRUE(reading.groups.empty());
    EXPECT_EQ(reading.skippedLines, 0);
}

// The undo of one group: each item's value before its first change, in the reverse order.
TEST(UndoPlan, EachItemGoesBackToItsFirstValueLastChangedFirst) {
    JournalGroup group;
    group.start.backup = true;
    group.changes = {change("settings", "function", "set-floor", "ext-setting"), change("extensions", "id1.port1", "", "5"),
                     change("extensions", "id1.port1", "5", ""), change("floors", "port2", "7", "8")};
    const UndoPlan plan = undoItems(group);
    EXPECT_EQ(plan.refusal, "");
    ASSERT_EQ(plan.items.size(), 3u);
    EXPECT_EQ(plan.items[0].item.key, "port2");
    EXPECT_EQ(plan.items[1].item.key, "id1.port1");
    EXPECT_EQ(plan.items[1].before, "");
    EXPECT_EQ(plan.items[1].written, "");
    EXPECT_EQ(plan.items[2].item.key, "function");

    group.start.backup = false;
    EXPECT_EQ(undoItems(group).refusal, kUndoNoBackup);
    group.start.backup = true;
    group.changes.push_back(change("floors", "port99", "", "1"));
    EXPECT_EQ(undoItems(group).refusal, kUndoUnknownItem);
}

// What the unit holds now decides: what was written (or, whatever the outcome, what was before:
// nothing to write) is undone; anything else is a change made since, written only when forced.
TEST(UndoPlan, WritesBackOnlyWhatStillHoldsTheWrittenValue) {
    const struct {
        const char* name;
        WriteOutcome outcome;
        const char* now;
        bool force;
        bool written;
        bool conflict;
    } rows[] = {
        {"acknowledged, unchanged since", WriteOutcome::Acknowledged, "123", false, true, false},
        {"acknowledged, changed since", WriteOutcome::Acknowledged, "999", false, false, true},
        {"acknowledged, changed since, forced", WriteOutcome::Acknowledged, "999", true, true, true},
        {"acknowledged, already back", WriteOutcome::Acknowledged, "12", false, false, false},
        {"unknown, took effect", WriteOutcome::Unknown, "123", false, true, false},
        {"unknown, did not", WriteOutcome::Unknown, "12", false, false, false},
        {"never answered (killed), took effect", WriteOutcome::Pending, "123", false, true, false},
        {"never answered (killed), did not", WriteOutcome::Pending, "12", false, false, false},
        {"unknown, changed since", WriteOutcome::Unknown, "5", false, false, true},
    };
    for (const auto& row : rows) {
        JournalGroup group;
        group.changes = {change("floors", "port3", "12", "123"), change("floors", "port4", "", "44")};
        group.changes[0].outcome = row.outcome;
        group.changes[1].outcome = WriteOutcome::Acknowledged;
        // Items in the undo's order: port4, then port3.
        const UndoPlan plan = sortUndoPlan(undoItems(group), {"44", row.now}, row.force);
        const bool written = plan.writes.size() == 2;
        EXPECT_EQ(written, row.written) << row.name;
        EXPECT_EQ(plan.conflicts.size(), row.conflict ? 1u : 0u) << row.name;
        ASSERT_GE(plan.writes.size(), 1u) << row.name;
        EXPECT_EQ(plan.writes[0].item.key, "port4") << row.name;
    }
}

}  // namespace
}  // namespace liftdesk
