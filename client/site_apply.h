#pragma once
// Writing every unit of a site to its profile, only what differs: from the differences a reading
// of the site found (client/site_status.h), each unit's writes and deletes, then, lines in parallel
// and units on one line in turn, each unit written as one group of the journal of writes (read
// before each write, so that `undo` can take it back) and read back. A unit that fails (no answer,
// busy, a journal that cannot record) does not stop the others.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "client/site_status.h"
#include "client/write_journal.h"
#include "protocol/unit_operation.h"

namespace liftdesk {

// The request that makes the unit hold the profile's value of a difference: a set, or a delete
// where the profile holds no floor. nullopt for an item no request writes.
std::optional<UnitOperation> writeFor(const ProfileDifference& difference);

// A unit's writes, each with the difference it mends, in the order of its differences (settings,
// floors, extension floors); none for a unit that did not answer or holds its profile.
struct SiteWrite {
    UnitOperation op;
    const ProfileDifference* difference = nullptr;
};
std::vector<SiteWrite> writesFor(const UnitState& state);

// Opens the journal group of one unit's writes.
using SiteJournalOpener = std::function<Result<std::unique_ptr<WriteJournal>>(const SiteUnit& unit)>;

struct UnitApplied {
    const UnitState* state = nullptr;
    bool attempted = false;       // it had something to write and answered when read
    int written = 0;              // writes the unit acknowledged
    std::optional<Error> error;   // the open, the journal, a read or a write that failed; Interrupted
    std::vector<ProfileDifference> after;  // what still differs when read back
    std::string group;            // the journal group of its writes

    bool ok() const { return !error && after.empty(); }
};

// Writes each unit whose state differs from its profile; the others are left alone (not attempted).
std::vector<UnitApplied> applySiteDifferences(const std::vector<UnitState>& states, const SiteLineOpener& open,
                                              const SiteJournalOpener& journal, const SiteOptions& options,
                                              const SearchPortIdentity& identity = {},
                                              const std::atomic<bool>* stop = nullptr);

}  // namespace liftdesk
