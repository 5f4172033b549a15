#pragma once
// liftctl's site commands: `site status SITE` reads every unit of a site at once and says per unit
// whether it answers and holds its profile; `site dump SITE DIR` saves every unit's values, one
// profile per unit. Read-only: nothing is written to any unit.

#include <atomic>
#include <iosfwd>
#include <optional>
#include <string>

#include "client/site_apply.h"
#include "client/site_status.h"

namespace liftdesk {

struct SiteCommandContext {
    std::string action;   // "status", "dump" or "report"
    std::string siteFile;
    std::string folder;   // dump: where the profiles go
    std::string output;   // report: the record's file
    std::string format;   // report: "html", "csv" or "json" ("": from the file's ending, else html)
    std::string madeAt;   // report: the date and time it is made, "2026-12-18 14:03"
    std::string version;  // report: "liftctl 1.0.0 (build ba42117)"
    std::string journal;  // report: the journal of writes ("": none); its writes of `day` go on the record
    std::string day;      // report: "2026-12-18", the journal's (UTC) date of the record
    bool json = false;
    SiteOptions options;
    SiteLineOpener openLine;
    SearchPortIdentity identity;
    const std::atomic<bool>* stop = nullptr;
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
};

// The site file read and checked: nullopt, or the exit status of its refusal (said on the error stream).
std::optional<int> loadSite(const SiteCommandContext& context, Site& site);

// What a site apply writes: per unit that differs from its profile, "Lobby (/dev/ttyUSB0): [floors]
// port3=5, [settings] docking=disabled; deletes [floors] port4 (77)", a line each.
struct SitePlanText {
    int units = 0;        // units it writes into
    std::string summary;  // "5 values into 2 units (1 of them deleted)"
    std::string listing;  // a line per unit
};
SitePlanText sitePlanText(const std::vector<UnitState>& states);

// One line per unit of what the apply did; the exit status: 0 when every unit answers and holds its
// profile now, 1 otherwise (the units named on the error stream), 130 when it was stopped.
int reportSiteApply(const SiteCommandContext& context, const std::vector<UnitApplied>& applied);

// The exit status: 0 when every unit answers and holds its profile (dump: every profile saved),
// 1 when any does not, 2 when the site file is refused before any line is opened.
int runSiteCommand(const SiteCommandContext& context);

// "line 7: unknown key 'Prot' in [Unit Lobby] (a unit has Port, Baud, Profile and Location)".
std::string siteRefusalText(const SiteRefusal& refusal);

// The file a unit's profile is dumped to: its name, with characters a file name cannot hold
// (path separators, control characters, those Windows refuses) replaced by '_', and ".ini".
std::string unitProfileFileName(const std::string& unitName);

}  // namespace liftdesk
