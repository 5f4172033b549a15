/*
 * Writes the differing values of each unit and reads them back. applySiteDifferences groups the
 * units by line and gives each line to a worker as one job. Within a job, applyUnit opens the line
 * and then the journal, sends the writes through the journal, ends the group and compares what the
 * unit now holds with its profile. A failure is kept in that unit's UnitApplied, and the job goes
 * on to its next unit.
 */
#include "client/site_apply.h"

#include "client/journaled_writer.h"
#include "client/paired_exchange.h"
#include "client/unit_client.h"
#include "client/unit_item.h"
#include "client/worker_pool.h"

namespace liftdesk {

std::optional<UnitOperation> writeFor(const ProfileDifference& d) { return itemWrite(UnitItem{d.section, d.key}, d.profile); }

std::vector<SiteWrite> writesFor(const UnitState& state) {
    std::vector<SiteWrite> writes;
    if (!state.answers() || state.profile != UnitState::Profile::Differs) return writes;
    // Each SiteWrite points into state.differences, so `state` must outlive the list and its
    // differences must not change meanwhile. A difference that has no write request is skipped.
    for (const ProfileDifference& d : state.differences)
        if (const std::optional<UnitOperation> op = writeFor(d)) writes.push_back({*op, &d});
    return writes;
}

namespace {
UnitApplied applyUnit(const UnitState& state, const SiteLineOpener& open, const SiteJournalOpener& openJournal,
                      const SiteOptions& options, const std::atomic<bool>* stop) {
    UnitApplied applied;
    applied.state = &state;
    const std::vector<SiteWrite> writes = writesFor(state);
    if (writes.empty()) return applied;
    applied.attempted = true;
    if (stop && stop->load()) {
        applied.error = Error{ErrorCode::Interrupted};
        return applied;
    }
    // The line is opened before the journal, so a port that does not open starts no journal group.
    Result<std::unique_ptr<Transport>> line = open(state.unit->port, state.unit->baud);
    if (!line) {
        applied.error = line.error();
        return applied;
    }
    Result<std::unique_ptr<WriteJournal>> journal = openJournal(*state.unit);
    if (!journal) {
        applied.error = journal.error();
        return applied;
    }
    applied.group = journal.value()->groupId();
    PairedExchange exchange(*line.value(), options.timeoutMs, options.retries);
    exchange.stopWhen(stop);
    UnitClient client(exchange);
    JournaledWriter writer(client, *journal.value());
    for (const SiteWrite& write : writes) {
        if (stop && stop->load()) {
            applied.error = Error{ErrorCode::Interrupted};
            break;
        }
        const OperationResult result = writer.write(write.op);
        if (!result) {
            applied.error = result.error();
            break;
        }
        ++applied.written;
    }
    // The group is ended before the read-back, so a read that fails later does not change the
    // outcome given for it.
    const bool stopped = applied.error && applied.error->code == ErrorCode::Interrupted;
    (void)writer.end(!applied.error ? "done" : stopped ? "stopped" : "failed");
    // After a failed write nothing is read back: `after` stays empty and ok() is false through
    // `error` alone.
    if (applied.error) return applied;
    // Read back: each value written, against the profile's.
    for (const SiteWrite& write : writes) {
        const ProfileDifference& wanted = *write.difference;
        const OperationResult read = client.run(*itemQuery(UnitItem{wanted.section, wanted.key}));
        if (!read) {
            applied.error = read.error();
            break;
        }
        if (read.value().value != wanted.profile)
            applied.after.push_back({wanted.section, wanted.key, wanted.profile, read.value().value});
    }
    return applied;
}
}  // namespace

std::vector<UnitApplied> applySiteDifferences(const std::vector<UnitState>& states, const SiteLineOpener& open,
                                              const SiteJournalOpener& journal, const SiteOptions& options,
                                              const SearchPortIdentity& identity, const std::atomic<bool>* stop) {
    std::vector<std::string> ports;
    for (const UnitState& state : states) ports.push_back(state.unit->port);
    const std::vector<std::vector<std::size_t>> lines = unitsByLine(ports, identity);
    // Sized up front and filled by index, so no worker grows the vector and the results keep the
    // order of `states`.
    std::vector<UnitApplied> applied(states.size());
    runOnWorkers(lines.size(), options.workers, [&](std::size_t job) {
        for (const std::size_t i : lines[job]) applied[i] = applyUnit(states[i], open, journal, options, stop);
    });
    return applied;
}

}  // namespace liftdesk
