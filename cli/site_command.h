#pragma once
// liftctl's site commands: `site status SITE` reads every unit of a site at once and says per unit
// whether it answers and holds its profile; `site dump SITE DIR` saves every unit's values, one
// profile per unit. Read-only: nothing is written to any unit.

#include <atomic>
#include <iosfwd>
#include <string>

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
    bool json = false;
    SiteOptions options;
    SiteLineOpener openLine;
    SearchPortIdentity identity;
    const std::atomic<bool>* stop = nullptr;
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
};

// The exit status: 0 when every unit answers and holds its profile (dump: every profile saved),
// 1 when any does not, 2 when the site file is refused before any line is opened.
int runSiteCommand(const SiteCommandContext& context);

// "line 7: unknown key 'Prot' in [Unit Lobby] (a unit has Port, Baud, Profile and Location)".
std::string siteRefusalText(const SiteRefusal& refusal);

// The file a unit's profile is dumped to: its name, with characters a file name cannot hold
// (path separators, control characters, those Windows refuses) replaced by '_', and ".ini".
std::string unitProfileFileName(const std::string& unitName);

}  // namespace liftdesk
