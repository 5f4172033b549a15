/*
 * Works through a site by physical line. readSiteUnits groups the units that share a line into one
 * job, and the pool runs the jobs. Within a job each unit's line is opened, readUnit dumps the
 * unit, and the dump is compared with the profile from readUnitProfile. A failure to open, read or
 * parse is stored in that unit's UnitState, so the loop goes on to the next unit.
 */
#include "client/site_status.h"

#include <map>

#include "client/paired_exchange.h"
#include "client/profile_compare.h"
#include "client/profile_transfer.h"
#include "client/unit_client.h"
#include "client/worker_pool.h"

namespace liftdesk {

SiteProfile readUnitProfile(const SiteUnit& unit, const std::atomic<bool>* stop) {
    SiteProfile read;
    // With no path all three fields stay empty, so a caller has to check profilePath before taking
    // a missing profile for a failure.
    if (unit.profilePath.empty()) return read;
    Result<IniDocument> ini = IniDocument::read(unit.profilePath, stop);
    if (!ini) {
        read.fileError = ini.error();
        return read;
    }
    Result<UnitProfile, ProfileRefusal> checked = UnitProfile::fromIni(ini.value());
    if (!checked) {
        read.refusal = checked.error();
        return read;
    }
    read.profile = std::move(checked.value());
    return read;
}

namespace {
UnitState readUnit(const SiteUnit& unit, Transport* line, const Error& openError, const SiteOptions& options,
                   const std::atomic<bool>* stop) {
    UnitState state;
    // The state points into the site's own list, so the Site must outlive the states and its units
    // must not move.
    state.unit = &unit;
    if (!line) {
        state.lineError = openError;
    } else {
        PairedExchange exchange(*line, options.timeoutMs, options.retries);
        exchange.stopWhen(stop);
        UnitClient client(exchange);
        Result<UnitProfile> dumped = dumpUnit(client, stop);
        if (dumped) {
            state.held = std::move(dumped.value());
        } else {
            state.lineError = dumped.error();
        }
    }
    if (unit.profilePath.empty()) return state;
    // The profile is read even when the unit gave nothing, so a bad file shows as Unreadable
    // whatever the line did; NotCompared means the profile itself was good.
    SiteProfile wanted = readUnitProfile(unit, stop);
    if (!wanted.profile) {
        state.profile = UnitState::Profile::Unreadable;
        state.profileFileError = wanted.fileError;
        state.profileRefusal = wanted.refusal;
    } else if (!state.held) {
        state.profile = UnitState::Profile::NotCompared;
    } else {
        state.differences = compareProfiles(*wanted.profile, *state.held);
        state.profile = state.differences.empty() ? UnitState::Profile::Matches : UnitState::Profile::Differs;
    }
    return state;
}
}  // namespace

std::vector<UnitState> readSiteUnits(const Site& site, const SiteLineOpener& open, const SiteOptions& options,
                                     const SearchPortIdentity& identity, const std::atomic<bool>* stop,
                                     const std::function<void(const UnitState&)>& done) {
    // One job per line: the units on it, in the file's order.
    std::vector<std::vector<std::size_t>> lines;
    std::map<std::string, std::size_t> lineOf;
    for (std::size_t i = 0; i < site.units.size(); ++i) {
        const std::string& port = site.units[i].port;
        // lines.size() is the index a new line would get; emplace keeps the old index for a known
        // one. Ports A, B, A give lines {0, 2} and {1}.
        const auto known = lineOf.emplace(identity ? identity(port) : port, lines.size());
        if (known.second) lines.emplace_back();
        lines[known.first->second].push_back(i);
    }
    // Sized before the workers start: each job writes only its own units' slots, so the vector
    // needs no lock.
    std::vector<UnitState> states(site.units.size());
    runOnWorkers(lines.size(), options.workers, [&](std::size_t job) {
        for (const std::size_t i : lines[job]) {
            const SiteUnit& unit = site.units[i];
            // After a stop the remaining units still get a state and a done call, without their
            // line being opened.
            if (stop && stop->load()) {
                states[i].unit = &unit;
                states[i].lineError = Error{ErrorCode::Interrupted};
            } else {
                // Each unit opens its line afresh, at its own speed; the line is closed before the next.
                Result<std::unique_ptr<Transport>> line = open(unit.port, unit.baud);
                states[i] = readUnit(unit, line ? line.value().get() : nullptr, line ? Error{} : line.error(), options, stop);
            }
            // Units on different lines can finish together, so done must cope with overlapping
            // calls.
            if (done) done(states[i]);
        }
    });
    return states;
}

}  // namespace liftdesk
