/*
 * Runs the site commands: reads and checks the site file, reads the units it names, then turns
 * their states into a status listing, a record file or one profile file per unit. runSiteCommand
 * drives this, and a refused site file ends it before any line opens. The output functions work
 * from the same UnitState list; an answering unit is expected to have held values and a silent one
 * a lineError, and both are dereferenced on that basis. The exit status comes from the units'
 * states and from whether the files could be saved.
 */
#include "cli/site_command.h"

#include <map>
#include <ostream>

#include "base/shown_name.h"
#include "cli/exchange_error_text.h"
#include "cli/file_error_text.h"
#include "cli/json_writer.h"
#include "cli/profile_error_text.h"
#include "client/site_report.h"
#include "files/safe_file.h"

namespace liftdesk {

namespace {
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
// For a site refused before a unit is contacted, including a dump whose file names would collide.
constexpr int kExitUsage = 2;

std::string unitLabel(const SiteUnit& unit) { return shownName(unit.name) + " (" + shownName(unit.port) + ")"; }

// A file error goes ahead of a refusal of the content, since a file that could not be read has no
// content to refuse; the last text covers a state that carries neither.
std::string profileProblemText(const UnitState& state) {
    if (state.profileFileError) return fileErrorText(*state.profileFileError);
    if (state.profileRefusal) return profileErrorText(*state.profileRefusal);
    return "cannot be read";
}

std::string valueText(const std::string& value) { return value.empty() ? "no floor" : value; }

// "answers, matches lobby.ini", "answers, differs from lobby.ini in 2 values: [floors] port3 is 7
// (the profile: 5); ...", "no answer to 'get docking' after 3 attempts of 500 ms".
std::string stateText(const UnitState& state) {
    const SiteUnit& unit = *state.unit;
    // lineError is dereferenced without a check, so a state that does not answer must carry one.
    std::string text = state.answers() ? "answers" : exchangeErrorText(*state.lineError);
    const std::string profile = shownName(unit.profile);
    switch (state.profile) {
    case UnitState::Profile::None: break;
    case UnitState::Profile::Matches: text += ", matches " + profile; break;
    case UnitState::Profile::Differs: {
        text += ", differs from " + profile + " in " + std::to_string(state.differences.size()) +
                (state.differences.size() == 1 ? " value: " : " values: ");
        bool first = true;
        for (const ProfileDifference& d : state.differences) {
            // valueText words an empty value on either side of the comparison, so a port without a
            // floor on the unit reads: [floors] port3 is no floor (the profile: 5).
            text += (first ? "" : "; ") + ("[" + d.section + "] " + d.key + " is " + valueText(d.unit) +
                                           " (the profile: " + valueText(d.profile) + ")");
            first = false;
        }
        break;
    }
    case UnitState::Profile::Unreadable: text += "; its profile " + profile + ": " + profileProblemText(state); break;
    case UnitState::Profile::NotCompared: text += " (not compared with " + profile + ")"; break;
    }
    return text;
}

// Gives one JSON object per unit. Fields that do not apply are left out: matches and differences
// appear only after a real comparison, so a reader must not take a missing matches for false.
std::string stateJson(const UnitState& state) {
    const SiteUnit& unit = *state.unit;
    JsonWriter json;
    json.field("unit", unit.name).field("port", unit.port).field("baud", static_cast<long long>(unit.baud));
    if (!unit.location.empty()) json.field("location", unit.location);
    json.field("answers", state.answers());
    if (state.lineError && !state.answers()) json.field("error", exchangeErrorText(*state.lineError));
    if (!unit.profile.empty()) {
        json.field("profile", unit.profile);
        if (state.profile == UnitState::Profile::Matches || state.profile == UnitState::Profile::Differs) {
            json.field("matches", state.profile == UnitState::Profile::Matches);
            // The list grows as text from its opening bracket, so a size above 1 means an item is
            // already in and a comma is due.
            std::string list = "[";
            for (const ProfileDifference& d : state.differences) {
                JsonWriter item;
                item.field("section", d.section).field("key", d.key).field("profile", d.profile).field("unit", d.unit);
                list += (list.size() > 1 ? "," : "") + item.str();
            }
            // Added with rawField because the list is finished JSON, not a string to quote.
            json.rawField("differences", list + "]");
        } else if (state.profile == UnitState::Profile::Unreadable) {
            json.field("profile_error", profileProblemText(state));
        }
    }
    return json.field("ok", state.good()).str();
}

// Returns the usage status so that a caller can print the reason and leave in one statement.
int refuseSite(const SiteCommandContext& c, const std::string& why) {
    *c.err << "liftctl: " << shownName(c.siteFile) << ": " << shownName(why) << "\n";
    return kExitUsage;
}

// Keeps the trailing slash: sites/north.ini gives sites/, and a bare north.ini gives an empty
// string. A backslash separates folders only on Windows; elsewhere it can be part of a file name.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(
#ifdef _WIN32
        "/\\"
#else
        "/"
#endif
    );
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Prints the units in the order of the states. The status only moves from success to failure, so a
// good unit after a bad one cannot hide it.
int reportStatus(const SiteCommandContext& c, const std::vector<UnitState>& states) {
    int status = kExitSuccess;
    for (const UnitState& state : states) {
        if (!state.good()) status = kExitFailure;
        if (c.json)
            *c.out << stateJson(state) << "\n";
        else
            *c.out << unitLabel(*state.unit) << ": " << shownName(stateText(state)) << "\n";
    }
    return status;
}

// An empty folder leaves the bare name, so the file lands in the current folder; out and out/ both
// give out/lobby.ini.
std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    return folder + (last == '/' || last == '\\' ? "" : "/") + name;
}

std::string endingOf(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: records.v2/lobby has no ending, while
    // lobby.CSV gives csv.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ending = path.substr(dot + 1);
    for (char& ch : ending) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ending;
}

// Handed to recordCsv and recordHtml as a function and called by recordJson for the same text;
// empty when the unit has no line error.
std::string failureOf(const UnitState& state) { return state.lineError ? exchangeErrorText(*state.lineError) : std::string(); }

// Builds the record from the inside out: items and writes per unit, then the units, then the site
// around them. Each inner list is complete JSON text by the time the object around it takes it.
std::string recordJson(const SiteRecord& record) {
    std::string units = "[";
    for (const ReportUnit& unit : record.units) {
        const UnitState& state = *unit.state;
        std::string items = "[";
        for (const ReportItem& item : unit.items) {
            JsonWriter json;
            json.field("section", item.section).field("key", item.key).field("value", item.value);
            // against is left out for a value the profile does not name, and the profile's own
            // value is given only where the two differ.
            if (item.against != ReportItem::Against::NotInProfile) json.field("against", againstName(item.against));
            if (item.against == ReportItem::Against::Differs) json.field("profile", item.profile);
            items += (items.size() > 1 ? "," : "") + json.str();
        }
        std::string writes = "[";
        for (const ReportWrite& w : unit.writes) {
            JsonWriter json;
            json.field("time", w.time).field("item", w.item).field("before", w.before).field("written", w.written)
                .field("outcome", w.outcome).field("program", w.program);
            writes += (writes.size() > 1 ? "," : "") + json.str();
        }
        JsonWriter json;
        json.field("unit", state.unit->name).field("port", state.unit->port).field("baud", static_cast<long long>(state.unit->baud))
            .field("location", state.unit->location).field("profile", state.unit->profile).field("answers", state.answers())
            .field("state", reportStateText(state, failureOf(state)))
            .rawField("items", items + "]").rawField("writes", writes + "]");
        units += (units.size() > 1 ? "," : "") + json.str();
    }
    JsonWriter json;
    json.field("site", record.siteName).field("technician", record.technician).field("made_at", record.madeAt)
        .field("version", record.version).rawField("units", units + "]");
    return json.str() + "\n";
}

int writeRecord(const SiteCommandContext& c, const Site& site, const std::vector<UnitState>& states) {
    SiteRecord record;
    record.siteName = site.name;
    record.technician = site.technician;
    record.madeAt = c.madeAt;
    record.version = c.version;
    // Each ReportUnit points at its state, so states must outlive the record. The empty braces
    // leave writes empty, as this command has only read.
    for (const UnitState& state : states) record.units.push_back({&state, reportItems(state), {}});
    // An explicit format wins over the file's ending; with no format given, an ending other than
    // csv or json means html, so report.txt gets HTML.
    const std::string format = !c.format.empty() ? c.format : endingOf(c.output) == "csv" ? "csv"
                                                            : endingOf(c.output) == "json" ? "json" : "html";
    const std::string text = format == "csv" ? recordCsv(record, failureOf) : format == "json" ? recordJson(record)
                                                                                            : recordHtml(record, failureOf);
    // Saving comes before the summary, so a record that could not be written is not announced as
    // written, and the command fails whatever the units said.
    if (const Result<Done> saved = saveFile(c.output, text); !saved) {
        *c.err << "liftctl: cannot write the record to " << shownName(c.output) << ": " << shownName(fileErrorText(saved.error()))
               << "\n";
        return kExitFailure;
    }
    int answered = 0;
    bool allGood = true;
    for (const UnitState& state : states) {
        answered += state.answers() ? 1 : 0;
        allGood = allGood && state.good();
    }
    if (c.json) {
        // ok is true here once the file is saved, even when a unit did badly; only the exit status
        // tells whether all units are good.
        JsonWriter json;
        json.field("command", "site report").field("file", c.output).field("format", format)
            .field("units", static_cast<long long>(states.size())).field("answered", static_cast<long long>(answered));
        *c.out << json.field("ok", true).str() << "\n";
    } else {
        *c.out << "wrote the record of " << states.size() << (states.size() == 1 ? " unit" : " units") << " (" << answered
               << " answered) to " << shownName(c.output) << "\n";
    }
    // Written whatever the units said; the status says, as status does, whether all is well.
    return allGood ? kExitSuccess : kExitFailure;
}

// A unit that fails does not stop the others: its outcome is printed and the status becomes 1.
// Differing from its profile is no failure here, since only answering and saving count.
int saveProfiles(const SiteCommandContext& c, const std::vector<UnitState>& states) {
    int status = kExitSuccess;
    for (const UnitState& state : states) {
        const std::string file = joined(c.folder, unitProfileFileName(state.unit->name));
        std::string outcome;
        bool ok = false;
        if (!state.answers()) {
            outcome = exchangeErrorText(*state.lineError);
        } else if (const Result<Done> saved = state.held->toIni().saveAtomic(file); !saved) {
            outcome = "cannot write " + file + ": " + fileErrorText(saved.error());
        } else {
            outcome = "dumped " + std::to_string(state.held->valueCount()) + " values to " + file;
            ok = true;
        }
        if (!ok) status = kExitFailure;
        if (c.json) {
            JsonWriter json;
            json.field("unit", state.unit->name).field("port", state.unit->port);
            if (ok) json.field("file", file).field("values", static_cast<long long>(state.held->valueCount()));
            else json.field("error", outcome);
            *c.out << json.field("ok", ok).str() << "\n";
        } else {
            *c.out << unitLabel(*state.unit) << ": " << shownName(outcome) << "\n";
        }
    }
    return status;
}
}  // namespace

std::string siteRefusalText(const SiteRefusal& r) {
    // A refusal without a positive line number gets no prefix.
    const std::string on = r.line > 0 ? "line " + std::to_string(r.line) + ": " : std::string();
    const std::string in = " in [" + r.section + "]";
    switch (r.problem) {
    case SiteProblem::Layout: return profileErrorText(r.layout);
    case SiteProblem::UnknownSection: return on + "unknown section [" + r.section + "] (a site has [Site] and one [Unit NAME] per unit)";
    case SiteProblem::UnitWithoutName: return on + "[" + r.section + "] names no unit: write [Unit NAME]";
    // The hint lists the keys of the kind of section the wrong key was found in.
    case SiteProblem::UnknownKey:
        return on + "unknown key '" + r.key + "'" + in +
               (sameIniName(r.section, "Site") ? " ([Site] has Name and Technician)" : " (a unit has Port, Baud, Profile and Location)");
    case SiteProblem::PortMissing: return on + "[" + r.section + "] has no Port= (the unit's serial port or tcp://HOST:PORT)";
    case SiteProblem::EmptyValue: return on + r.key + "=" + in + " is empty";
    case SiteProblem::BadBaud: return on + "Baud=" + r.value + in + " is not a line speed (a whole number from 1 to 4000000)";
    case SiteProblem::NoUnits: return "the site names no unit: add a [Unit NAME] section with Port=";
    }
    // Reached only if problem holds a value outside the cases above. With no default label,
    // compilers can warn when a new SiteProblem has no text yet.
    return on + "cannot be read";
}

std::string unitProfileFileName(const std::string& unitName) {
    std::string name;
    for (const char ch : unitName) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up pass through, so UTF-8 names keep their letters; Hall A/B becomes
        // Hall A_B.
        const bool refused = c < 0x20 || c == 0x7F || ch == '/' || ch == '\\' || ch == ':' || ch == '*' || ch == '?' ||
                             ch == '"' || ch == '<' || ch == '>' || ch == '|';
        name += refused ? '_' : ch;
    }
    // These two names stand for folders in a path, so they give _.ini instead.
    if (name == "." || name == "..") name = "_";
    return name + ".ini";
}

int runSiteCommand(const SiteCommandContext& c) {
    const Result<IniDocument> ini = IniDocument::read(c.siteFile, c.stop);
    if (!ini) return refuseSite(c, fileErrorText(ini.error()));
    const Result<Site, SiteRefusal> site = readSite(ini.value(), folderOf(c.siteFile));
    if (!site) return refuseSite(c, siteRefusalText(site.error()));
    if (c.action == "dump") {
        // Two units whose names make one file name would overwrite each other: refused before any line opens.
        std::map<std::string, std::string> files;
        for (const SiteUnit& unit : site.value().units) {
            std::string lower = unitProfileFileName(unit.name);
            // Compared in lower case because a file system may ignore case: Lobby and LOBBY would
            // share one file there. Replaced characters collide as well: A/B and A:B both become
            // A_B.ini.
            for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            // emplace leaves an existing entry alone, so on a clash known.first still holds the
            // earlier unit's name for the message.
            const auto known = files.emplace(lower, unit.name);
            if (!known.second)
                return refuseSite(c, "the units '" + known.first->second + "' and '" + unit.name + "' would be dumped to one file, " +
                                         unitProfileFileName(unit.name) + ": rename one");
        }
    }
    // The states come back together, so no unit's result is printed until the reading is over.
    const std::vector<UnitState> states = readSiteUnits(site.value(), c.openLine, c.options, c.identity, c.stop);
    if (c.action == "report") return writeRecord(c, site.value(), states);
    // An action other than report and dump is run as status.
    return c.action == "dump" ? saveProfiles(c, states) : reportStatus(c, states);
}

}  // namespace liftdesk
