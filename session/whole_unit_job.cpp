/*
 * Each public starter packs its work into a lambda for launch(), which posts it to the job's
 * thread. Queries and sets go through runEach() one operation at a time; save, plan and write lend
 * client_ to the profile functions and get their counts back through progressed(). Errors from
 * either path reach fail(), which picks the end state. result_ has no lock: the job's thread fills
 * it, and others must wait for finished_ before reading it.
 */
#include "session/whole_unit_job.h"

#include "protocol/unit_settings.h"

namespace liftdesk {

namespace {
// Ports count from 1 and rowIds from 0. In extension mode a row with ID 0 adds no query, so the
// list can be shorter than kPortCount, or empty: IDs 5, 0, 7 in the first three rows ask for ports
// 1 and 3 only.
std::vector<UnitOperation> floorQueries(bool extension, const WholeUnitJob::RowExtensionIds& rowIds) {
    std::vector<UnitOperation> queries;
    for (int port = 1; port <= kPortCount; ++port) {
        const int id = rowIds[static_cast<std::size_t>(port - 1)];
        if (!extension)
            queries.push_back(UnitOperation::getFloor(port));
        else if (id != 0)
            queries.push_back(UnitOperation::getExt(id, port));
    }
    return queries;
}
}  // namespace

WholeUnitJob::WholeUnitJob(Transport& line, WholeUnitTiming timing, Events events, LineHooks hooks)
    : line_(line), hooks_(std::move(hooks)), exchange_(line, timing.timeoutMs, timing.retries), client_(exchange_), events_(std::move(events)) {
    // Cancel ends the wait in hand: a request the line did not take is not tried again, and the
    // wait for an answer ends at once (cancel() stops the line's wait too).
    exchange_.stopWhen(&cancel_);
}

void WholeUnitJob::cancel() {
    // Set before the hook runs, so that a wait the hook ends is sorted by fail() as Cancelled and
    // not as NoAnswer.
    cancel_ = true;
    if (hooks_.stopWaiting) hooks_.stopWaiting();
}

// The posted lambda uses this, so the members must stay alive until it has ended; cancelling first
// spares wait() the remaining requests.
WholeUnitJob::~WholeUnitJob() {
    cancel();
    wait();
}

void WholeUnitJob::wait() {
    thread_.drain();
}

void WholeUnitJob::launch(std::function<void()> work) {
    // launched_ is never reset: an object runs one job, and a second start is silently ignored.
    if (launched_) return;
    launched_ = true;
    thread_.post([this, work = std::move(work)] {
        work();
        // Stored after the work's last change to result_, so a thread that sees finished() return
        // true also sees the complete result.
        finished_ = true;
        if (events_.finished) events_.finished();
    });
}

// The order decides: a lost line wins over a cancel, and once cancel_ is set any error code counts
// as Cancelled. NoAnswer takes whatever is left.
void WholeUnitJob::fail(const Error& error) {
    result_.error = error;
    if (hooks_.gone && hooks_.gone())
        result_.end = WholeUnitResult::End::LineLost;
    else if (error.code == ErrorCode::Interrupted || cancel_.load())
        result_.end = WholeUnitResult::End::Cancelled;
    else
        result_.end = WholeUnitResult::End::NoAnswer;
}

// Stops at the first failure. If the third of ten operations fails, done stays 2 and failed holds
// the third; a cancel noticed between two operations leaves failed empty.
bool WholeUnitJob::runEach(const std::vector<UnitOperation>& ops,
                           const std::function<void(const OperationAnswer&)>& answered) {
    for (const UnitOperation& op : ops) {
        if (cancel_.load()) {
            fail(Error{ErrorCode::Interrupted});
            return false;
        }
        const OperationResult r = client_.run(op);
        if (!r) {
            // Only a write can leave the unit's state in doubt, so a failed query leaves inFlight
            // empty.
            if (!op.isQuery()) result_.inFlight = operationLabel(op);
            result_.failed = op;
            fail(r.error());
            return false;
        }
        if (answered) answered(r.value());
        ++result_.done;
        if (events_.progress) events_.progress(result_.done, result_.total);
    }
    return true;
}

// rowIds is copied into the job, but mode is held by reference and must outlive it.
void WholeUnitJob::queryAll(RowExtensionIds rowIds, ExtensionMode& mode) {
    launch([this, rowIds, &mode] {
        // Read as the session reads (the mode followed here, on the job's thread, so that the
        // floors are asked in the mode the settings leave); only the answer paired with its query
        // leaves: a late or stray frame never reaches a box.
        AnswerReader reader(mode);
        auto show = [&](const OperationAnswer& r) {
            std::optional<LinkAnswer> answer = reader.read(r.answer);
            if (answer && events_.answers) events_.answers(std::move(*answer));
        };
        std::vector<UnitOperation> settings;
        for (const SettingSpec& spec : kSettings) settings.push_back(UnitOperation::getSetting(spec));
        // Counted with the floors of today's mode; recounted once the settings have told the mode.
        result_.total = static_cast<int>(settings.size() + floorQueries(mode.load(), rowIds).size());
        if (!runEach(settings, show)) return;
        const std::vector<UnitOperation> floors = floorQueries(mode.load(), rowIds);
        // runEach() goes on counting from done, so the total includes the settings: 10 answered
        // and 3 floors to ask make 13.
        result_.total = result_.done + static_cast<int>(floors.size());
        runEach(floors, show);
    });
}

// An empty list ends as Done with a total of 0.
void WholeUnitJob::setAll(std::vector<UnitOperation> writes) {
    launch([this, writes = std::move(writes)] {
        result_.total = static_cast<int>(writes.size());
        runEach(writes, {});
    });
}

void WholeUnitJob::progressed(int done, int total) {
    result_.done = done;
    result_.total = total;
    if (events_.progress) events_.progress(done, total);
}

void WholeUnitJob::save() {
    launch([this] {
        const auto progress = [this](int done, int total) { progressed(done, total); };
        // Set before the transfer starts, so a failure ahead of the first progress call still
        // leaves a total.
        result_.total = dumpRequestCount(false);
        Result<UnitProfile> dumped = dumpUnit(client_, &cancel_, progress);
        if (dumped)
            result_.profile = std::move(dumped.value());
        else
            fail(dumped.error());
    });
}

void WholeUnitJob::planWrite(UnitProfile profile) {
    launch([this, profile = std::move(profile)] {
        const auto progress = [this](int done, int total) { progressed(done, total); };
        result_.total = planRequestCount(profile);
        Result<ApplyPlan> planned = planApply(client_, profile, &cancel_, progress);
        if (planned)
            result_.plan = std::move(planned.value());
        else
            fail(planned.error());
    });
}

// Needs an object of its own after planWrite(), since launch() takes one piece of work.
void WholeUnitJob::write(UnitProfile profile) {
    launch([this, profile = std::move(profile)] {
        const auto progress = [this](int done, int total) { progressed(done, total); };
        // Kept whole even on an error, so the report of a write that stopped halfway is not lost.
        result_.applied = applyProfile(client_, profile, &cancel_, progress);
        if (result_.applied.error) {
            result_.inFlight = result_.applied.inFlight;
            result_.failed = result_.applied.failed;
            fail(*result_.applied.error);
        }
    });
}

}  // namespace liftdesk
