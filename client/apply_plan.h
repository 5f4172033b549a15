#pragma once
// What writing a profile into a unit will write and what it will delete, known before anything is
// written, so that a tool can ask first. The writes come from the profile alone; the deletes are
// the values the unit holds now that the apply removes: a port floor the profile empties
// ("port6=") and, with an [extensions] section, every extension floor the profile does not list.
// Reading those takes requests (planRequestCount), made through the same client as the apply.

#include <atomic>
#include <string>
#include <vector>

#include "base/result.h"
#include "client/profile_transfer.h"
#include "client/unit_client.h"
#include "client/unit_profile.h"

namespace liftdesk {

// One value of the plan, named as in the profile file: section "settings", "floors" or
// "extensions", key "docking", "port6" or "id2.port5".
struct PlannedValue {
    std::string section;
    std::string key;
    std::string value;  // a write: the value written; a delete: the floor the unit holds now
};

struct ApplyPlan {
    std::vector<PlannedValue> writes;   // in the order the apply writes them; emptied floors are not writes
    std::vector<PlannedValue> deletes;  // port floors first, then extension floors, by ID and port

    bool deletesAnything() const { return !deletes.empty(); }
    // Counts by section ("settings", "floors", "extensions").
    int writesIn(const std::string& section) const;
    int deletesIn(const std::string& section) const;
};

// What the unit holds where the profile could delete something. A floor that holds nothing is "".
struct UnitHoldings {
    std::vector<std::pair<int, std::string>> floors;               // (port, floor) of each port the profile empties
    std::vector<std::pair<std::pair<int, int>, std::string>> extensions;  // ((ID, port), floor): every pair, with [extensions]
};

// Requests the reading of the holdings makes: one per port the profile empties, and with
// [extensions] one per extension pair.
int planRequestCount(const UnitProfile& profile);

// The plan from the profile and what the unit holds: no request is made.
ApplyPlan planApply(const UnitProfile& profile, const UnitHoldings& held);

// Reads what the unit holds (only where the profile could delete) and plans the apply. The Error
// of the first request that fails; once `stop` is set, no further request is made (Interrupted).
Result<ApplyPlan> planApply(UnitClient& client, const UnitProfile& profile, const std::atomic<bool>* stop = nullptr,
                            const TransferProgress& progress = {});

}  // namespace liftdesk
