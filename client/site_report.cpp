/*
 * Builds the rows of a site's record and renders them as HTML or CSV. reportItems sets what a unit
 * holds against its differences and its profile. The renderers take their rows from
 * ReportUnit::items and do not call reportItems, so the caller fills them in first. Both word a
 * unit's state through reportStateText and escape text at the point of output, with escapedHtml or
 * csvField. ReportUnit::state and the unit it points to must be set, since both renderers
 * dereference them.
 */
#include "client/site_report.h"

#include <map>
#include <utility>

namespace liftdesk {

namespace {
// Each character is replaced in a single pass, so the '&' of an added entity is not escaped again.
// Apply it once per text: a second call would make the entities themselves show on the page.
std::string escapedHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// A field quoted when it holds a separator, a quote or a line end; a leading = + - @ is kept from
// being read as a formula by spreadsheet programs.
std::string csvField(const std::string& text) {
    std::string field = text;
    // The apostrophe goes in before the quoting, so it ends up inside the quotes: =1,2 becomes
    // "'=1,2". Negative numbers get it too: -5 becomes '-5.
    if (!field.empty() && (field[0] == '=' || field[0] == '+' || field[0] == '-' || field[0] == '@')) field = "'" + field;
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string quoted = "\"";
    // Inner quotes are doubled: 5" pipe, long becomes "5"" pipe, long".
    for (const char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string csvRow(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) row += (i ? "," : "") + csvField(fields[i]);
    return row + "\r\n";
}

// Makes "no floor" visible in a table, where an empty cell could be taken for a missing reading.
std::string shownValue(const std::string& value) { return value.empty() ? "(none)" : value; }

}  // namespace

const char* againstName(ReportItem::Against against) {
    switch (against) {
    case ReportItem::Against::NotInProfile: return "";
    case ReportItem::Against::Matches: return "matches";
    case ReportItem::Against::Differs: return "differs";
    }
    return "";
}

// Goes by what the unit holds, so the rows follow the order of the held profile's INI form;
// differing items the unit does not hold come last.
std::vector<ReportItem> reportItems(const UnitState& state) {
    std::vector<ReportItem> items;
    if (!state.held) return items;
    std::map<std::pair<std::string, std::string>, const ProfileDifference*> differences;
    // Looked up below by the exact section and key that toIni() gives. The pointers reach into
    // state.differences, which must not change while the map is in use.
    for (const ProfileDifference& d : state.differences) differences[{d.section, d.key}] = &d;
    std::optional<UnitProfile> wanted;
    // The difference list names only what differs, so telling a match from an item the profile
    // does not list takes the profile itself. In the other states `wanted` stays empty, and an
    // item without a difference remains NotInProfile.
    if (state.profile == UnitState::Profile::Matches || state.profile == UnitState::Profile::Differs)
        wanted = readUnitProfile(*state.unit).profile;
    const IniDocument wantedIni = wanted ? wanted->toIni() : IniDocument();
    const IniDocument held = state.held->toIni();
    for (const std::string& section : held.sections()) {
        for (const std::string& key : held.keys(section)) {
            ReportItem item{section, key, held.get(section, key), ReportItem::Against::NotInProfile, {}};
            if (const auto d = differences.find({section, key}); d != differences.end()) {
                item.against = ReportItem::Against::Differs;
                item.profile = d->second->profile;
            } else if (wanted && wantedIni.has(section, key)) {
                // Being listed in the profile is enough here: an item whose value differs was
                // caught by the branch above.
                item.against = ReportItem::Against::Matches;
            }
            items.push_back(std::move(item));
        }
    }
    // An extension floor the profile lists and the unit does not hold: a row of its own.
    for (const ProfileDifference& d : state.differences)
        if (!held.has(d.section, d.key)) items.push_back({d.section, d.key, d.unit, ReportItem::Against::Differs, d.profile});
    return items;
}

std::string reportStateText(const UnitState& state, const std::string& failure) {
    // `failure` is used only here; for a unit that answers it is ignored.
    if (!state.answers()) return failure;
    switch (state.profile) {
    case UnitState::Profile::None: return "answers";
    case UnitState::Profile::Matches: return "answers, matches its profile";
    case UnitState::Profile::Differs:
        return "answers, " + std::to_string(state.differences.size()) +
               (state.differences.size() == 1 ? " value differs" : " values differ") + " from its profile";
    case UnitState::Profile::Unreadable: return "answers; its profile cannot be read";
    // Ends in the plain "answers" below, since there is no comparison to report.
    case UnitState::Profile::NotCompared: break;
    }
    return "answers";
}

// `failure` must hold a callable as soon as the record has a unit: it is called for units that
// answer too, and reportStateText then drops its words.
std::string recordHtml(const SiteRecord& record, const std::function<std::string(const UnitState&)>& failure) {
    const auto e = escapedHtml;
    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>Commissioning record: " + e(record.siteName) +
        "</title>\n<style>\n"
        "body{font-family:sans-serif;font-size:10pt;margin:2em}\n"
        "table{border-collapse:collapse;margin-bottom:1.5em;width:100%}\n"
        "th,td{border:1px solid #888;padding:2px 6px;text-align:left}\n"
        "th{background:#eee}\n.differs{font-weight:bold}\n"
        "section{page-break-inside:avoid}\n.sign{margin-top:3em}\n"
        "</style></head><body>\n"
        "<h1>Commissioning record</h1>\n<table class=\"site\">\n"
        "<tr><th>Site</th><td>" + e(record.siteName) + "</td></tr>\n"
        "<tr><th>Technician</th><td>" + e(record.technician) + "</td></tr>\n"
        "<tr><th>Date and time</th><td>" + e(record.madeAt) + "</td></tr>\n"
        "<tr><th>Tool</th><td>" + e(record.version) + "</td></tr>\n"
        "<tr><th>Units</th><td>" + std::to_string(record.units.size()) + "</td></tr>\n</table>\n";
    for (const ReportUnit& unit : record.units) {
        const UnitState& state = *unit.state;
        const SiteUnit& site = *state.unit;
        html += "<section>\n<h2>" + e(site.name) + "</h2>\n<table class=\"unit\">\n"
                "<tr><th>Line</th><td>" + e(site.port) + " at " + std::to_string(site.baud) + " bit/s</td></tr>\n";
        if (!site.location.empty()) html += "<tr><th>Location</th><td>" + e(site.location) + "</td></tr>\n";
        if (!site.profile.empty()) html += "<tr><th>Profile</th><td>" + e(site.profile) + "</td></tr>\n";
        html += "<tr><th>State</th><td>" + e(reportStateText(state, failure(state))) + "</td></tr>\n</table>\n";
        if (!unit.items.empty()) {
            html += "<table class=\"items\">\n<tr><th>Section</th><th>Item</th><th>Value</th><th>Profile</th></tr>\n";
            for (const ReportItem& item : unit.items) {
                const bool differs = item.against == ReportItem::Against::Differs;
                // Texts are escaped piece by piece before the tags are joined on, as escaping the
                // finished row would destroy its tags. The fixed words of againstName need no
                // escaping.
                html += std::string(differs ? "<tr class=\"differs\">" : "<tr>") + "<td>" + e(item.section) + "</td><td>" +
                        e(item.key) + "</td><td>" + e(shownValue(item.value)) + "</td><td>" +
                        (differs ? "differs: " + e(shownValue(item.profile)) : std::string(againstName(item.against))) +
                        "</td></tr>\n";
            }
            html += "</table>\n";
        }
        if (!unit.writes.empty()) {
            html += "<table class=\"writes\">\n<tr><th>Time</th><th>Write</th><th>Before</th><th>Written</th>"
                    "<th>Outcome</th><th>Program</th></tr>\n";
            for (const ReportWrite& w : unit.writes)
                html += "<tr><td>" + e(w.time) + "</td><td>" + e(w.item) + "</td><td>" + e(shownValue(w.before)) + "</td><td>" +
                        e(shownValue(w.written)) + "</td><td>" + e(w.outcome) + "</td><td>" + e(w.program) + "</td></tr>\n";
            html += "</table>\n";
        }
        html += "</section>\n";
    }
    html += "<p class=\"sign\">Commissioned by: ______________________________ &nbsp; Date: ______________</p>\n"
            "<p class=\"sign\">Accepted by: ______________________________ &nbsp; Date: ______________</p>\n"
            "</body></html>\n";
    return html;
}

// ReportUnit::writes has no place in the CSV; only the HTML page lists the writes.
std::string recordCsv(const SiteRecord& record, const std::function<std::string(const UnitState&)>& failure) {
    // Both kinds of row below must keep these nine columns in this order.
    std::string csv = "\xEF\xBB\xBF" + csvRow({"site", "unit", "port", "location", "section", "item", "value", "profile", "state"});
    for (const ReportUnit& unit : record.units) {
        const UnitState& state = *unit.state;
        const SiteUnit& site = *state.unit;
        if (unit.items.empty()) {
            // Four empty cells stand for section, item, value and profile, so that the state still
            // lands in the ninth column. A unit that answers but has no items gets this row too.
            csv += csvRow({record.siteName, site.name, site.port, site.location, "", "", "", "", reportStateText(state, failure(state))});
            continue;
        }
        for (const ReportItem& item : unit.items) {
            // The value cell is written as held, so no floor is an empty cell there, while this
            // one spells it out: "differs: (none)".
            const std::string against = item.against == ReportItem::Against::Differs ? "differs: " + shownValue(item.profile)
                                                                                       : againstName(item.against);
            // The state is repeated on each row, so a row still tells it after sorting or
            // filtering.
            csv += csvRow({record.siteName, site.name, site.port, site.location, item.section, item.key, item.value, against,
                           reportStateText(state, failure(state))});
        }
    }
    return csv;
}

}  // namespace liftdesk
