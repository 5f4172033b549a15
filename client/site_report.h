#pragma once
// The commissioning record of a site: for the site and each unit, what it holds as read now, item
// by item, against the profile it must hold, with the writes made to it that day. Made as one
// self-contained printable HTML page (a table per unit and a signature line) or as CSV (one row per
// unit and item); liftctl also writes it as JSON, the window as PDF from the same HTML.

#include <functional>
#include <string>
#include <vector>

#include "client/site_status.h"

namespace liftdesk {

// One item of a unit as the record lists it: "[floors] port3 = 123", with its state against the
// unit's profile.
struct ReportItem {
    std::string section;   // "settings", "floors", "extensions"
    std::string key;       // "docking", "port3", "id2.port5"
    std::string value;     // as read ("" for no floor)
    enum class Against { NotInProfile, Matches, Differs } against = Against::NotInProfile;
    std::string profile;   // Differs: the profile's value
};

// "matches", "differs", "" for an item its profile does not list: the record's words in every format.
const char* againstName(ReportItem::Against against);

// A write made to a unit that day, as the journal of writes recorded it.
struct ReportWrite {
    std::string time;      // "14:03:07"
    std::string item;      // "floor of port 3"
    std::string before;    // the value before
    std::string written;
    std::string outcome;   // "acknowledged", "unknown", "refused"
    std::string program;   // "liftctl", "liftdesk"
};

struct ReportUnit {
    const UnitState* state = nullptr;
    std::vector<ReportItem> items;  // settings, floors, extension floors, in the profile's order
    std::vector<ReportWrite> writes;
};

struct SiteRecord {
    std::string siteName;
    std::string technician;
    std::string madeAt;   // "2026-12-18 14:03"
    std::string version;  // "liftctl 1.0.0 (build ba42117)"
    std::vector<ReportUnit> units;
};

// The items of a unit that answered (none otherwise), each against its profile's difference list.
std::vector<ReportItem> reportItems(const UnitState& state);

// The unit's state in a few words: "answers, matches its profile", "answers, 2 values differ from
// its profile", "no answer"; words of the failure are the caller's (`failure`).
std::string reportStateText(const UnitState& state, const std::string& failure);

// One HTML page: every text escaped, no outside resource; `failure(state)` words a unit that did
// not answer.
std::string recordHtml(const SiteRecord& record, const std::function<std::string(const UnitState&)>& failure);
// CSV (RFC 4180, UTF-8 with a byte-order mark so that spreadsheet programs read Chinese text):
// site, unit, port, location, section, key, value, profile, state; a unit that did not answer is
// one row with the reason.
std::string recordCsv(const SiteRecord& record, const std::function<std::string(const UnitState&)>& failure);

}  // namespace liftdesk
