#pragma once
// Undoing a group of the journal: every item the group changed is read, and written back to the
// value it held before the group only where the unit still holds what the group wrote (for a
// write whose outcome is unknown, the value before or after). An item that holds anything else
// was changed since by another program or person: the undo is refused, naming it, unless forced.

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "client/journaled_writer.h"
#include "client/unit_client.h"
#include "client/write_journal.h"

namespace liftdesk {

// One item of the group: the value before its first change, the value of its last change.
struct UndoItem {
    UnitItem item;
    std::string before;   // what the undo writes back
    std::string written;  // what the group left there
    WriteOutcome outcome = WriteOutcome::Pending;  // of the last change
    std::string now;      // what the unit holds (read by readUndoItems)
};

struct UndoPlan {
    // Why the group cannot be undone: "" when it can; "no-backup" when it was written without
    // reading first; "unknown-item" when it names an item this program cannot write.
    std::string refusal;
    std::vector<UndoItem> items;      // every item, in the order the undo writes them (the group's, reversed)
    std::vector<UndoItem> writes;     // those the undo writes (they do not hold their value before)
    std::vector<UndoItem> conflicts;  // those that hold neither what the group wrote nor (unknown) what was before
};

inline constexpr const char* kUndoNoBackup = "no-backup";
inline constexpr const char* kUndoUnknownItem = "unknown-item";

// The items of `group`, not yet read: the plan's refusal says whether it can be undone at all.
UndoPlan undoItems(const JournalGroup& group);

// Reads what the unit holds at each item (one query per item) and sorts them into writes and
// conflicts; `force` makes every conflict a write too. The Error of the first query that fails.
Result<UndoPlan> readUndoPlan(UnitClient& client, UndoPlan plan, bool force, const std::atomic<bool>* stop = nullptr);
// The same without a unit: `now` holds what each item reads, in the plan's order (tests, the window).
UndoPlan sortUndoPlan(UndoPlan plan, const std::vector<std::string>& now, bool force);

struct UndoReport {
    int written = 0;
    std::optional<Error> error;  // the write that failed, a journal failure or a stop
    std::string inFlight;        // that write's request
};

// Writes the plan's writes through `writer` (the undo's own group, whose values before are the ones
// read), then closes the group. Once `stop` is set, no further write is made (Interrupted).
UndoReport runUndo(JournaledWriter& writer, const UndoPlan& plan, const std::atomic<bool>* stop = nullptr);

}  // namespace liftdesk
