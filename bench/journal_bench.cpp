// The journal of writes: what its backup costs an apply of a whole unit, and how fast a long
// journal loads for `liftctl history`.
//
// BM_ApplyWholeUnit writes a whole unit (extension mode: 7 settings, 16 floors, 256 extension
// pairs: 279 values) into the simulated unit at 9600 baud, requests paced as a real line carries
// them, once without the journal and once with it (each write read first, every step synced).
// The journal's goal: at most 1.1 times the apply without it plus the line time of the reads it
// adds (279 round trips of two eight-byte frames: 16.7 ms each at 9600 8N1).
//
// BM_HistoryOf100000Groups loads a journal of 100,000 groups (one set each, as the writer writes
// them) and lists it as `liftctl history` does, against reading the file's bytes alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/served_unit.h"
#include "cli/liftctl_app.h"
#include "cli/line_transport.h"
#include "client/journal_file.h"
#include "client/journaled_writer.h"
#include "client/profile_transfer.h"
#include "client/write_journal.h"

namespace liftdesk {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A fresh folder on the disk the journal is written to (not a RAM disk), removed at the end.
class StateFolder {
public:
    StateFolder() {
        const std::string base = std::filesystem::current_path().string() + "/journal-bench-XXXXXX";
        std::string name = base;
        if (::mkdtemp(name.data())) path_ = name;
    }
    ~StateFolder() {
        if (!path_.empty()) std::filesystem::remove_all(path_);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void BM_ApplyWholeUnit(benchmark::State& state) {
    constexpr int kBaud = 9600;
    ServedUnit unit(kBaud, fillFullUnit);
    StateFolder folder;
    if (!unit.ready() || folder.path().empty()) {
        state.SkipWithError("the simulated unit or the state folder did not start");
        return;
    }
    std::string error;
    std::unique_ptr<Transport> line = openLineTransport(unit.link(), kBaud, OpenersLook::AtOpen, error);
    if (!line) {
        state.SkipWithError(error.c_str());
        return;
    }
    PacedTransport paced(std::move(line), kBaud);
    PairedExchange exchange(paced, 500, 2);
    UnitClient client(exchange);
    // The unit's own values: every write is one the apply really sends.
    Result<UnitProfile> profile = dumpUnit(client);
    if (!profile || profile.value().valueCount() != kFullUnitDumpRoundTrips) {
        state.SkipWithError("the whole unit could not be read");
        return;
    }

    double plain = 0, journaled = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const ApplyReport without = applyProfile(client, profile.value());
        plain += secondsSince(start);

        Result<std::unique_ptr<WriteJournal>> journal =
            WriteJournal::open(folder.path(), {"bench", "apply", unit.link(), kBaud, true, "", ""});
        if (!journal || !without.ok()) {
            state.SkipWithError("the apply without the journal failed, or the journal did not open");
            return;
        }
        JournaledWriter writer(client, *journal.value());
        start = Clock::now();
        const ApplyReport with = applyProfile(client, profile.value(), nullptr, {}, &writer);
        (void)writer.end("done");
        journaled += secondsSince(start);
        if (!with.ok()) {
            state.SkipWithError("the apply with the journal failed");
            return;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    const double addedReads = kFullUnitDumpRoundTrips * roundTripSeconds(kBaud);
    // The apply writes every value and reads every value back; the journal reads every value first.
    const double plainLine = 2 * kFullUnitDumpRoundTrips * roundTripSeconds(kBaud);
    state.counters["values"] = kFullUnitDumpRoundTrips;
    state.counters["without_journal_s"] = plain / runs;
    state.counters["with_journal_s"] = journaled / runs;
    state.counters["added_reads_line_s"] = addedReads;
    state.counters["without_vs_line_time"] = plain / runs / plainLine;
    state.counters["with_vs_line_time"] = journaled / runs / (plainLine + addedReads);
    state.counters["vs_without_plus_reads"] = journaled / (plain + addedReads * runs);  // goal: at most 1.1
}
BENCHMARK(BM_ApplyWholeUnit)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

constexpr int kGroups = 100000;

// A journal of kGroups groups, each the lines the writer writes for one set, with its own name.
std::string writeLongJournal(const std::string& folder) {
    {
        Result<std::unique_ptr<WriteJournal>> journal =
            WriteJournal::open(folder, {"liftctl", "set", "/dev/ttyUSB0", 9600, true, "", ""});
        if (!journal) return {};
        JournalChange change;
        change.item = {"floors", "port3"};
        change.before = "12";
        change.written = "123";
        change.label = "set floor 3 123";
        if (!journal.value()->recordRequest({change}) || !journal.value()->recordOutcome(1, WriteOutcome::Acknowledged) ||
            !journal.value()->end("done"))
            return {};
    }
    const std::string path = journalPath(folder);
    std::ifstream in(path, std::ios::binary);
    std::stringstream one;
    one << in.rdbuf();
    const std::string group = one.str();
    const std::string id = group.substr(10, group.find('"', 10) - 10);  // {"group":"<id>"
    std::string all;
    all.reserve(group.size() * kGroups);
    for (int i = 0; i < kGroups; ++i) {
        std::string copy = group;
        const std::string other = id + "-" + std::to_string(i);
        for (std::size_t at = copy.find(id); at != std::string::npos; at = copy.find(id, at + other.size()))
            copy.replace(at, id.size(), other);
        all += copy;
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << all;
    return path;
}

void BM_HistoryOf100000Groups(benchmark::State& state) {
    StateFolder folder;
    const std::string path = folder.path().empty() ? std::string() : writeLongJournal(folder.path() + "/liftdesk");
    if (path.empty()) {
        state.SkipWithError("the journal could not be written");
        return;
    }
    double bytes = 0, loaded = 0, listed = 0, listedCpu = 0;
    std::size_t size = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const Result<std::string> text = readJournalText(path);
        bytes += secondsSince(start);
        size = text ? text.value().size() : 0;

        start = Clock::now();
        const Result<JournalReading> journal = readJournal(path);
        loaded += secondsSince(start);
        if (!journal || journal.value().groups.size() != static_cast<std::size_t>(kGroups)) {
            state.SkipWithError("the journal did not read back whole");
            return;
        }

        std::ostringstream out, err;
        LiftctlEnvironment env;
        env.out = &out;
        env.err = &err;
        env.stateFolder = folder.path() + "/liftdesk";
        start = Clock::now();
        const std::clock_t cpuStart = std::clock();
        const int status = LiftctlApp(env).run({"history"});
        listed += secondsSince(start);
        listedCpu += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        if (status != kExitSuccess) {
            state.SkipWithError(err.str().c_str());
            return;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["groups"] = kGroups;
    state.counters["journal_mib"] = static_cast<double>(size) / (1024.0 * 1024.0);
    state.counters["read_bytes_s"] = bytes / runs;
    state.counters["load_s"] = loaded / runs;
    state.counters["history_s"] = listed / runs;  // goal: well under a second
    state.counters["history_cpu_s"] = listedCpu / runs;  // the same without the waits of a loaded machine
    state.counters["load_vs_read_bytes"] = loaded / bytes;
}
BENCHMARK(BM_HistoryOf100000Groups)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace liftdesk
