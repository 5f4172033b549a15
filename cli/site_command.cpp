#include "cli/site_command.h"

#include <map>
#include <ostream>

#include "base/shown_name.h"
#include "cli/exchange_failure_text.h"
#include "files/file_failure_text.h"
#include "client/json_writer.h"
#include "cli/profile_failure_text.h"
#include "client/site_report.h"
#include "client/write_journal.h"
#include "files/safe_file.h"

namespace liftdesk {

namespace {
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

std::string unitLabel(const SiteUnit& unit) { return shownName(unit.name) + " (" + shownName(unit.port) + ")"; }

std::string profileProblemText(const UnitState& state) {
    if (state.profileFileError) return fileFailureText(*state.profileFileError);
    if (state.profileRefusal) return profileFailureText(*state.profileRefusal);
    return "cannot be read";
}

std::string valueText(const std::string& value) { return value.empty() ? "no floor" : value; }

// "answers, matches lobby.ini", "answers, differs from lobby.ini in 2 values: [floors] port3 is 7
// (the profile: 5); ...", "no answer to 'get docking' after 3 attempts of 500 ms".
std::string stateText(const UnitState& state) {
    const SiteUnit& unit = *state.unit;
    std::string text = state.answers() ? "answers" : exchangeFailureText(*state.lineError);
    const std::string profile = shownName(unit.profile);
    switch (state.profile) {
    case UnitState::Profile::None: break;
    case UnitState::Profile::Matches: text += ", matches " + profile; break;
    case UnitState::Profile::Differs: {
        text += ", differs from " + profile + " in " + std::to_string(state.differences.size()) +
                (state.differences.size() == 1 ? " value: " : " values: ");
        bool first = true;
        for (const ProfileDifference& d : state.differences) {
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

std::string stateJson(const UnitState& state) {
    const SiteUnit& unit = *state.unit;
    JsonWriter json;
    json.field("unit", unit.name).field("port", unit.port).field("baud", static_cast<long long>(unit.baud));
    if (!unit.location.empty()) json.field("location", unit.location);
    json.field("answers", state.answers());
    if (state.lineError && !state.answers()) json.field("error", exchangeFailureText(*state.lineError));
    if (!unit.profile.empty()) {
        json.field("profile", unit.profile);
        if (state.profile == UnitState::Profile::Matches || state.profile == UnitState::Profile::Differs) {
            json.field("matches", state.profile == UnitState::Profile::Matches);
            std::string list = "[";
            for (const ProfileDifference& d : state.differences) {
                JsonWriter item;
                item.field("section", d.section).field("key", d.key).field("profile", d.profile).field("unit", d.unit);
                list += (list.size() > 1 ? "," : "") + item.str();
            }
            json.rawField("differences", list + "]");
        } else if (state.profile == UnitState::Profile::Unreadable) {
            json.field("profile_error", profileProblemText(state));
        }
    }
    return json.field("ok", state.good()).str();
}

int refuseSite(const SiteCommandContext& c, const std::string& why) {
    *c.err << "liftctl: " << shownName(c.siteFile) << ": " << shownName(why) << "\n";
    return kExitUsage;
}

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

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    return folder + (last == '/' || last == '\\' ? "" : "/") + name;
}

std::string endingOf(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ending = path.substr(dot + 1);
    for (char& ch : ending) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ending;
}

std::string failureOf(const UnitState& state) { return state.lineError ? exchangeFailureText(*state.lineError) : std::string(); }

std::string recordJson(const SiteRecord& record) {
    std::string units = "[";
    for (const ReportUnit& unit : record.units) {
        const UnitState& state = *unit.state;
        std::string items = "[";
        for (const ReportItem& item : unit.items) {
            JsonWriter json;
            json.field("section", item.section).field("key", item.key).field("value", item.value);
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

// The writes the journal recorded for the unit's line on the record's day, oldest first.
std::vector<ReportWrite> writesOfTheDay(const JournalReading& journal, const SiteUnit& unit, const std::string& day) {
    std::vector<ReportWrite> writes;
    for (const JournalGroup& group : journal.groups) {
        if (group.start.line != unit.port || group.time.rfind(day, 0) != 0) continue;
        for (const JournalChange& change : group.changes) {
            ReportWrite write;
            write.time = change.time.size() >= 19 ? change.time.substr(11, 8) : change.time;
            write.item = "[" + change.item.section + "] " + change.item.key;
            write.before = change.before ? *change.before : "(not read)";
            write.written = change.written;
            write.outcome = outcomeName(change.outcome);
            write.program = group.start.program + " " + group.start.action;
            writes.push_back(std::move(write));
        }
    }
    return writes;
}

int writeRecord(const SiteCommandContext& c, const Site& site, const std::vector<UnitState>& states) {
    JournalReading journal;
    if (!c.journal.empty()) {
        // A journal that cannot be read leaves the writes off the record, said once.
        Result<JournalReading> read = readJournal(c.journal);
        if (read) journal = std::move(read.value());
        else *c.err << "liftctl: the record lists no writes: " << shownName(fileFailureText(read.error())) << "\n";
    }
    SiteRecord record;
    record.siteName = site.name;
    record.technician = site.technician;
    record.madeAt = c.madeAt;
    record.version = c.version;
    for (const UnitState& state : states)
        record.units.push_back({&state, reportItems(state), writesOfTheDay(journal, *state.unit, c.day)});
    const std::string format = !c.format.empty() ? c.format : endingOf(c.output) == "csv" ? "csv"
                                                            : endingOf(c.output) == "json" ? "json" : "html";
    const std::string text = format == "csv" ? recordCsv(record, failureOf) : format == "json" ? recordJson(record)
                                                                                            : recordHtml(record, failureOf);
    if (const Result<Done> saved = saveFile(c.output, text); !saved) {
        *c.err << "liftctl: cannot write the record to " << shownName(c.output) << ": " << shownName(fileFailureText(saved.error()))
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

int saveProfiles(const SiteCommandContext& c, const std::vector<UnitState>& states) {
    int status = kExitSuccess;
    for (const UnitState& state : states) {
        const std::string file = joined(c.folder, unitProfileFileName(state.unit->name));
        std::string outcome;
        bool ok = false;
        if (!state.answers()) {
            outcome = exchangeFailureText(*state.lineError);
        } else if (const Result<Done> saved = state.held->toIni().saveAtomic(file); !saved) {
            outcome = "cannot write " + file + ": " + fileFailureText(saved.error());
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
    const std::string on = r.line > 0 ? "line " + std::to_string(r.line) + ": " : std::string();
    const std::string in = " in [" + r.section + "]";
    switch (r.problem) {
    case SiteProblem::Layout: return profileFailureText(r.layout);
    case SiteProblem::UnknownSection: return on + "unknown section [" + r.section + "] (a site has [Site] and one [Unit NAME] per unit)";
    case SiteProblem::UnitWithoutName: return on + "[" + r.section + "] names no unit: write [Unit NAME]";
    case SiteProblem::UnknownKey:
        return on + "unknown key '" + r.key + "'" + in +
               (sameIniName(r.section, "Site") ? " ([Site] has Name and Technician)" : " (a unit has Port, Baud, Profile and Location)");
    case SiteProblem::PortMissing: return on + "[" + r.section + "] has no Port= (the unit's serial port or tcp://HOST:PORT)";
    case SiteProblem::EmptyValue: return on + r.key + "=" + in + " is empty";
    case SiteProblem::BadBaud: return on + "Baud=" + r.value + in + " is not a line speed (a whole number from 1 to 4000000)";
    case SiteProblem::NoUnits: return "the site names no unit: add a [Unit NAME] section with Port=";
    }
    return on + "cannot be read";
}

std::string unitProfileFileName(const std::string& unitName) {
    std::string name;
    for (const char ch : unitName) {
        const auto c = static_cast<unsigned char>(ch);
        const bool refused = c < 0x20 || c == 0x7F || ch == '/' || ch == '\\' || ch == ':' || ch == '*' || ch == '?' ||
                             ch == '"' || ch == '<' || ch == '>' || ch == '|';
        name += refused ? '_' : ch;
    }
    if (name == "." || name == "..") name = "_";
    return name + ".ini";
}

std::optional<int> loadSite(const SiteCommandContext& c, Site& site) {
    const Result<IniDocument> ini = IniDocument::read(c.siteFile, c.stop);
    if (!ini) return refuseSite(c, fileFailureText(ini.error()));
    Result<Site, SiteRefusal> read = readSite(ini.value(), folderOf(c.siteFile));
    if (!read) return refuseSite(c, siteRefusalText(read.error()));
    site = std::move(read.value());
    return std::nullopt;
}

SitePlanText sitePlanText(const std::vector<UnitState>& states) {
    SitePlanText plan;
    int values = 0, deletes = 0;
    for (const UnitState& state : states) {
        const std::vector<SiteWrite> writes = writesFor(state);
        if (writes.empty()) continue;
        ++plan.units;
        std::string written, deleted;
        for (const SiteWrite& w : writes) {
            const ProfileDifference& d = *w.difference;
            ++values;
            if (d.profile.empty()) {
                ++deletes;
                deleted += (deleted.empty() ? "" : ", ") + ("[" + d.section + "] " + d.key + " (" + d.unit + ")");
            } else {
                written += (written.empty() ? "" : ", ") + ("[" + d.section + "] " + d.key + "=" + d.profile);
            }
        }
        plan.listing += "  " + unitLabel(*state.unit) + ": " + shownName(written) +
                        (deleted.empty() ? "" : std::string(written.empty() ? "" : "; ") + "deletes " + shownName(deleted)) + "\n";
    }
    plan.summary = std::to_string(values) + (values == 1 ? " value into " : " values into ") + std::to_string(plan.units) +
                   (plan.units == 1 ? " unit" : " units") +
                   (deletes ? " (" + std::to_string(deletes) + " of them deleted)" : std::string());
    return plan;
}

int reportSiteApply(const SiteCommandContext& c, const std::vector<UnitApplied>& applied) {
    std::string failed;
    bool stopped = false;
    for (const UnitApplied& a : applied) {
        const UnitState& state = *a.state;
        std::string text;
        bool good = true;
        if (!state.answers()) {
            text = exchangeFailureText(*state.lineError) + "; nothing written";
            good = false;
        } else if (state.profile == UnitState::Profile::Unreadable) {
            text = "its profile " + state.unit->profile + ": " + profileProblemText(state) + "; nothing written";
            good = false;
        } else if (!a.attempted) {
            text = state.profile == UnitState::Profile::None ? "has no profile; nothing written" : "holds its profile; nothing written";
        } else if (a.error) {
            stopped = stopped || a.error->code == ErrorCode::Interrupted;
            text = "wrote " + std::to_string(a.written) + " of " + std::to_string(writesFor(state).size()) +
                   (a.written == 1 ? " value, then " : " values, then ") + exchangeFailureText(*a.error);
            good = false;
        } else if (!a.after.empty()) {
            text = "wrote " + std::to_string(a.written) + (a.written == 1 ? " value" : " values") + "; " +
                   std::to_string(a.after.size()) + " read back otherwise";
            for (const ProfileDifference& d : a.after) text += "; [" + d.section + "] " + d.key + " is " + valueText(d.unit);
            good = false;
        } else {
            text = "wrote " + std::to_string(a.written) + (a.written == 1 ? " value" : " values") + ", read back as its profile holds them";
        }
        if (!good) failed += (failed.empty() ? "" : ", ") + state.unit->name;
        if (c.json) {
            JsonWriter json;
            json.field("unit", state.unit->name).field("port", state.unit->port).field("written", a.written);
            if (!a.group.empty()) json.field("group", a.group);
            if (!good) json.field("error", text);
            *c.out << json.field("ok", good).str() << "\n";
        } else {
            *c.out << unitLabel(*state.unit) << ": " << shownName(text) << "\n";
        }
    }
    if (failed.empty()) return kExitSuccess;
    *c.err << "liftctl: site apply: not every unit holds its profile: " << shownName(failed) << "\n";
    return stopped ? 130 : kExitFailure;
}

int runSiteCommand(const SiteCommandContext& c) {
    Site site;
    if (const std::optional<int> refused = loadSite(c, site)) return *refused;
    if (c.action == "dump") {
        // Two units whose names make one file name would overwrite each other: refused before any line opens.
        std::map<std::string, std::string> files;
        for (const SiteUnit& unit : site.units) {
            std::string lower = unitProfileFileName(unit.name);
            for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            const auto known = files.emplace(lower, unit.name);
            if (!known.second)
                return refuseSite(c, "the units '" + known.first->second + "' and '" + unit.name + "' would be dumped to one file, " +
                                         unitProfileFileName(unit.name) + ": rename one");
        }
    }
    const std::vector<UnitState> states = readSiteUnits(site, c.openLine, c.options, c.identity, c.stop);
    if (c.action == "report") return writeRecord(c, site, states);
    return c.action == "dump" ? saveProfiles(c, states) : reportStatus(c, states);
}

}  // namespace liftdesk
