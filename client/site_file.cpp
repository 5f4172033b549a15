/*
 * Builds a Site from a parsed INI file, or returns the first fault found. readSite takes names and
 * values from the IniDocument but line numbers from a second pass over the text by sectionLines,
 * and pairs the two by position. That pairing relies on checkProfileLayout having accepted the
 * text, so the check comes first. Sections are then taken in order, and a fault in one discards
 * the units gathered so far.
 */
#include "client/site_file.h"

#include <cstdlib>

#include "client/profile_layout.h"

namespace liftdesk {

namespace {
constexpr std::string_view kSiteSection = "Site";
constexpr std::string_view kUnitPrefix = "Unit ";
constexpr long kMaxBaud = 4000000;  // as liftctl's --baud

// Returns a view into `text`, which must outlive it. '\r' counts as a blank, so lines ending in CR
// LF lose it. Text of blanks only returns early, before a length would be computed from npos.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A value without its comment: a ';' after a blank, or at its very start, ends it.
std::string withoutComment(std::string_view value) {
    // "COM3 ; spare" gives "COM3", while "a;b" has no blank before the ';' and is kept whole.
    for (std::size_t i = 0; i < value.size(); ++i)
        if (value[i] == ';' && (i == 0 || value[i - 1] == ' ' || value[i - 1] == '\t')) return std::string(trimmed(value.substr(0, i)));
    return std::string(trimmed(value));
}

bool isComment(std::string_view line) { return line.empty() || line[0] == ';' || line[0] == '#'; }

// The lines the sections and their keys stand on, in the file's order: each appears once (the
// layout check refused repeats), so they pair with IniDocument's sections() and keys() by place.
struct SectionLines {
    int header = 0;
    std::vector<int> keys;
};

std::vector<SectionLines> sectionLines(std::string_view text) {
    std::vector<SectionLines> sections;
    std::size_t pos = 0;
    for (int number = 1; pos < text.size(); ++number) {
        const std::string_view line = trimmed(nextTextLine(text, pos).text);
        if (isComment(line)) continue;
        if (line.front() == '[') {
            sections.push_back({number, {}});
        } else if (!sections.empty()) {
            sections.back().keys.push_back(number);
        }
    }
    return sections;
}

bool startsWithName(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && sameIniName(text.substr(0, prefix.size()), prefix);
}

std::string resolved(const std::string& folder, const std::string& path) {
    if (path.empty() || folder.empty()) return path;
#ifdef _WIN32
    // A drive letter counts as absolute, so "C:lobby.ini" is left as written.
    const bool absolute = path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':');
    const char separator = '\\';
#else
    const bool absolute = path[0] == '/';
    const char separator = '/';
#endif
    if (absolute) return path;
    const char last = folder.back();
    // The folders "/srv/sites" and "/srv/sites/" both give "/srv/sites/lobby.ini": a separator is
    // added only where the folder does not end in one.
    return folder + (last == '/' || last == '\\' ? "" : std::string(1, separator)) + path;
}

SiteRefusal refusal(SiteProblem problem, int line, std::string section, std::string key = {}, std::string value = {}) {
    SiteRefusal r;
    r.problem = problem;
    r.line = line;
    r.section = std::move(section);
    r.key = std::move(key);
    r.value = std::move(value);
    return r;
}

bool readBaud(const std::string& text, long& out) {
    // At most seven digits keeps the number within a long before strtol runs, and accepting digits
    // only refuses signs and inner blanks. The range settles the rest: 4000000 passes, 0 and
    // 4000001 do not.
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::strtol(text.c_str(), nullptr, 10);
    return out >= 1 && out <= kMaxBaud;
}
}  // namespace

Result<Site, SiteRefusal> readSite(const IniDocument& ini, const std::string& folder) {
    const std::optional<std::string_view> asRead = ini.textAsRead();
    // `copy` must live as long as `text`, which points into it when the document has no text as
    // read.
    const std::string copy = asRead ? std::string() : ini.serialize();
    const std::string_view text = asRead ? *asRead : std::string_view(copy);
    if (std::optional<ProfileRefusal> layout = checkProfileLayout(text)) {
        SiteRefusal r = refusal(SiteProblem::Layout, layout->line, layout->section, layout->key);
        r.layout = *layout;
        return r;
    }
    const std::vector<SectionLines> lines = sectionLines(text);
    const std::vector<std::string> sections = ini.sections();
    Site site;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const std::string& section = sections[i];
        const int header = i < lines.size() ? lines[i].header : 0;
        const std::vector<std::string> keys = ini.keys(section);
        // A key without a line of its own falls back to its section's header line, and a header
        // without one to 0.
        const auto keyLine = [&](std::size_t k) { return i < lines.size() && k < lines[i].keys.size() ? lines[i].keys[k] : header; };
        const auto value = [&](const std::string& key) { return withoutComment(ini.get(section, key)); };

        if (sameIniName(section, kSiteSection)) {
            for (std::size_t k = 0; k < keys.size(); ++k) {
                if (sameIniName(keys[k], "Name")) {
                    site.name = value(keys[k]);
                } else if (sameIniName(keys[k], "Technician")) {
                    site.technician = value(keys[k]);
                } else {
                    return refusal(SiteProblem::UnknownKey, keyLine(k), section, keys[k]);
                }
            }
            continue;
        }
        // Has to come before the prefix test: "Unit" lacks the blank of "Unit ", so it would
        // otherwise be refused as an unknown section.
        if (sameIniName(trimmed(section), trimmed(kUnitPrefix))) return refusal(SiteProblem::UnitWithoutName, header, section);
        if (!startsWithName(section, kUnitPrefix)) return refusal(SiteProblem::UnknownSection, header, section);
        SiteUnit unit;
        unit.name = std::string(trimmed(std::string_view(section).substr(kUnitPrefix.size())));
        unit.line = header;
        if (unit.name.empty()) return refusal(SiteProblem::UnitWithoutName, header, section);
        bool hasPort = false;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const std::string& key = keys[k];
            const std::string v = value(key);
            if (sameIniName(key, "Port")) {
                // An empty Port= is refused here at its own line, so PortMissing below means that
                // the key is not there at all.
                if (v.empty()) return refusal(SiteProblem::EmptyValue, keyLine(k), section, key);
                unit.port = v;
                hasPort = true;
            } else if (sameIniName(key, "Baud")) {
                if (v.empty()) return refusal(SiteProblem::EmptyValue, keyLine(k), section, key);
                if (!readBaud(v, unit.baud)) return refusal(SiteProblem::BadBaud, keyLine(k), section, key, v);
            } else if (sameIniName(key, "Profile")) {
                // Unlike Port and Baud, an empty value is accepted: both paths stay "", which
                // means no profile.
                unit.profile = v;
                unit.profilePath = resolved(folder, v);
            } else if (sameIniName(key, "Location")) {
                unit.location = v;
            } else {
                return refusal(SiteProblem::UnknownKey, keyLine(k), section, key);
            }
        }
        if (!hasPort) return refusal(SiteProblem::PortMissing, header, section);
        site.units.push_back(std::move(unit));
    }
    if (site.units.empty()) return refusal(SiteProblem::NoUnits, 0, {});
    return site;
}

}  // namespace liftdesk
