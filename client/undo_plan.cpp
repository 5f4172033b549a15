/*
 * Turns a journal group into the writes that take it back, in three steps. undoItems folds the
 * changes into one entry per item, readUndoPlan queries the unit and lets sortUndoPlan split the
 * entries, and runUndo sends the resulting writes. The unit is only queried until runUndo starts.
 * A plan with a refusal must go no further, because the later steps dereference itemQuery and
 * itemWrite on the strength of the checks in undoItems.
 */
#include "client/undo_plan.h"

#include <algorithm>

namespace liftdesk {

namespace {
Error stopped() { return Error{ErrorCode::Interrupted}; }
}  // namespace

UndoPlan undoItems(const JournalGroup& group) {
    UndoPlan plan;
    // no-backup wins over unknown-item: it is set unconditionally, the other only while refusal is
    // empty.
    if (!group.start.backup) plan.refusal = kUndoNoBackup;
    for (const JournalChange& change : group.changes) {
        auto known = std::find_if(plan.items.begin(), plan.items.end(),
                                  [&](const UndoItem& i) { return i.item == change.item; });
        if (known == plan.items.end()) {
            if (!change.before) plan.refusal = kUndoNoBackup;
            if (!itemQuery(change.item) || !itemWrite(change.item, change.before.value_or(std::string())))
                if (plan.refusal.empty()) plan.refusal = kUndoUnknownItem;
            plan.items.push_back({change.item, change.before.value_or(std::string()), change.written, change.outcome, {}});
        } else {
            // The first value before is kept and only the end result moves on: 1 to 2, then 2 to
            // 3, becomes before 1, written 3.
            known->written = change.written;
            known->outcome = change.outcome;
        }
    }
    // The last change first: a port function goes back after the extension floors written under it.
    std::reverse(plan.items.begin(), plan.items.end());
    return plan;
}

UndoPlan sortUndoPlan(UndoPlan plan, const std::vector<std::string>& now, bool force) {
    plan.writes.clear();
    plan.conflicts.clear();
    // With before 1 and written 2, a unit holding 1 needs nothing, 2 is written back, and 5 is a
    // conflict, which force also puts among the writes.
    for (std::size_t i = 0; i < plan.items.size() && i < now.size(); ++i) {
        UndoItem& item = plan.items[i];
        item.now = now[i];
        if (item.now == item.before) continue;  // already what the undo would write
        // An acknowledged write took effect; any other may or may not have.
        const bool heldAsLeft = item.now == item.written;
        // runUndo looks only at writes, so the caller has to check conflicts before starting it.
        if (!heldAsLeft) plan.conflicts.push_back(item);
        if (heldAsLeft || force) plan.writes.push_back(item);
    }
    return plan;
}

Result<UndoPlan> readUndoPlan(UnitClient& client, UndoPlan plan, bool force, const std::atomic<bool>* stop) {
    std::vector<std::string> now;
    for (const UndoItem& item : plan.items) {
        if (stop && stop->load()) return stopped();
        OperationResult read = client.run(*itemQuery(item.item));
        if (!read) return read.error();
        now.push_back(std::move(read.value().value));
    }
    return sortUndoPlan(std::move(plan), now, force);
}

UndoReport runUndo(JournaledWriter& writer, const UndoPlan& plan, const std::atomic<bool>* stop) {
    UndoReport report;
    // Failures leave by break, not return, so that the group is closed below on every path.
    for (const UndoItem& item : plan.writes) {
        if (stop && stop->load()) {
            report.error = stopped();
            break;
        }
        const UnitOperation op = *itemWrite(item.item, item.before);
        // The value just read goes along as the one being replaced, so the undo's own group has
        // its values before.
        const OperationResult written = writer.write(op, item.now);
        if (!written) {
            report.error = written.error();
            report.inFlight = operationLabel(op);
            break;
        }
        ++report.written;
    }
    (void)writer.end(!report.error ? "done" : report.error->code == ErrorCode::Interrupted ? "stopped" : "failed");
    return report;
}

}  // namespace liftdesk
