#pragma once
// The state of every unit of a site, read at once: units on different lines in parallel, units
// on one line in turn, each read in full (every setting, floor and extension floor, read-only
// queries) and compared with the profile it must hold. A unit that does not answer or whose line
// cannot be opened does not hold up the others.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "client/profile_refusal.h"
#include "client/site_file.h"
#include "client/transport.h"
#include "client/unit_finder.h"
#include "client/unit_profile.h"

namespace liftdesk {

// Opens the line of a unit (its port at its speed) for read-only work.
using SiteLineOpener = std::function<Result<std::unique_ptr<Transport>>(const std::string& port, long baud)>;

// Lines of a site worked at once at most: a building's units each on a line of their own (64
// converters, say) are all read at the same time; each worker mostly waits for its line.
inline constexpr int kSiteWorkers = 128;

struct SiteOptions {
    int timeoutMs = 500;
    int retries = 2;
    int workers = kSiteWorkers;
};

struct UnitState {
    enum class Profile {
        None,        // the unit has no profile
        Matches,     // it holds every value of its profile
        Differs,     // differences lists what it holds otherwise
        Unreadable,  // the profile could not be read (fileError) or does not check out (refusal)
        NotCompared, // the unit could not be read
    };

    const SiteUnit* unit = nullptr;
    std::optional<Error> lineError;   // the line did not open, or a request failed
    std::optional<UnitProfile> held;  // what the unit holds, when read in full
    Profile profile = Profile::None;
    std::vector<ProfileDifference> differences;
    std::optional<Error> profileFileError;
    std::optional<ProfileRefusal> profileRefusal;

    bool answers() const { return held.has_value(); }
    // Answers and, with a profile, holds it.
    bool good() const { return answers() && (profile == Profile::None || profile == Profile::Matches); }
};

// The profile of a unit, read and checked as apply reads one: the profile, or why not.
struct SiteProfile {
    std::optional<UnitProfile> profile;
    std::optional<Error> fileError;
    std::optional<ProfileRefusal> refusal;
};
SiteProfile readUnitProfile(const SiteUnit& unit, const std::atomic<bool>* stop = nullptr);

// Reads every unit of the site; `identity` says which port names are one line (unset: the names).
// `done` is told each unit's state as it is known (on a worker thread). States in the site's order.
std::vector<UnitState> readSiteUnits(const Site& site, const SiteLineOpener& open, const SiteOptions& options,
                                     const SearchPortIdentity& identity = {}, const std::atomic<bool>* stop = nullptr,
                                     const std::function<void(const UnitState&)>& done = {});

}  // namespace liftdesk
