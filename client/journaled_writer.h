#pragma once
// Writes to a unit through the journal, as one group: each write first reads what the unit holds
// where it writes (one query per item, through the same client), records that and the value it
// writes, sends the write only once that is on disk, and records the answer. A write that cannot be
// recorded is not sent.

#include <string>
#include <vector>

#include "base/result.h"
#include "client/unit_client.h"
#include "client/write_journal.h"

namespace liftdesk {

// The change a write of one value makes, with what the unit held there (nullopt: not read). For a
// program that sends its requests its own way (the window): record it, send, record the outcome.
JournalChange changeOf(const UnitOperation& write, std::optional<std::string> before);

// The outcome a write's result records: acknowledged, refused when the request never left the line,
// unknown otherwise.
WriteOutcome outcomeOf(const OperationResult& result);

class JournaledWriter {
public:
    JournaledWriter(UnitClient& client, WriteJournal& journal) : client_(client), journal_(journal) {}

    // Reads what `write` changes (not in a group without backup), records, sends and records the
    // outcome. Fails with the journal's Error (isJournalError: nothing was sent), the read's Error
    // (nothing was recorded or sent) or the write's own.
    OperationResult write(const UnitOperation& write);
    // The same when what the unit holds there was read already (an undo reads every item first).
    OperationResult write(const UnitOperation& write, const std::string& before);

    // Whether the last write was sent: false when its reading before or its record failed.
    bool sentLast() const { return sentLast_; }

    // Closes the group: "done", "stopped" or "failed".
    Result<Done> end(const std::string& result) { return journal_.end(result); }
    WriteJournal& journal() { return journal_; }

private:
    OperationResult send(const UnitOperation& write, const std::vector<JournalChange>& changes);

    UnitClient& client_;
    WriteJournal& journal_;
    bool sentLast_ = false;
};

// What delete-all changes, without backup: one change of this item stands for every floor.
inline constexpr const char* kWholeUnitSection = "unit";
inline constexpr const char* kWholeUnitKey = "all";

}  // namespace liftdesk
