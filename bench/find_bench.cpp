// Finding the unit over 8 pseudo-terminals: one unit at 19200, seven silent. The ports are searched
// in parallel, so the search should cost about (speeds tried × one answer wait), not (ports ×
// speeds × wait). Counters, each measured in the same run:
//   vs_speeds_x_wait  the search's time over (speeds tried × the wait): the target is at most 1.2
//   vs_one_port       the search's time over that of one silent port searched alone
// The argument is the number of idle processes started beside the machine's own (0 and 600).
//
// And over 300 silent pseudo-terminals: a bounded pool of kSearchWorkers searches them, so the
// search takes about ceil(300 / workers) × speeds × wait, with the threads bounded:
//   vs_rounds_x_speeds_x_wait  the time over that figure
//   peak_threads, threads_before  the process's threads at the busiest moment and before
#include <benchmark/benchmark.h>

#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/idle_processes.h"
#include "bench/served_unit.h"
#include "client/unit_finder.h"
#include "client/unit_search_line.h"

namespace liftdesk {
namespace {

constexpr int kPorts = 8;
constexpr int kWaitMs = 100;
constexpr int kUnitSpeed = 19200;

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FindOverEightPorts(benchmark::State& state) {
    const IdleProcesses idle(static_cast<int>(state.range(0)));
    std::vector<std::unique_ptr<ServedUnit>> units;
    std::vector<std::string> ports;
    for (int i = 0; i < kPorts; ++i) {
        const bool answering = i == kPorts / 2;
        units.push_back(std::make_unique<ServedUnit>(0, [](UnitModel&) {}, ServedUnit::Network::No, [answering](SimOptions& options) {
            if (answering)
                options.unitSpeed = kUnitSpeed;
            else
                options.silent = true;
        }));
        if (!units.back()->ready()) {
            state.SkipWithError("the simulated units did not start");
            return;
        }
        ports.push_back(units.back()->link());
    }
    const UnitSearchOptions options{searchSpeeds(), kWaitMs};
    const UnitFinder finder(searchLineOpener(), options);
    const double speedsTimesWait = static_cast<double>(options.speeds.size()) * kWaitMs / 1000.0;

    double searched = 0, alone = 0;
    for (auto _ : state) {
        std::vector<PortFinding> found;
        const double all = secondsOf([&] { found = finder.search(ports, nullptr); });
        state.SetIterationTime(all);
        searched += all;
        if (!anyAnswered(found) || found[kPorts / 2].speed != kUnitSpeed) {
            state.SkipWithError("the unit at 19200 was not found");
            return;
        }
        alone += secondsOf([&] { finder.searchPort(ports[0], nullptr); });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["vs_speeds_x_wait"] = searched / n / speedsTimesWait;
    state.counters["vs_one_port"] = searched / alone;
    state.counters["processes"] = processesShown();
}
BENCHMARK(BM_FindOverEightPorts)->ArgName("idle_processes")->Arg(0)->Arg(600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// This process's threads now, from /proc/self/status.
int threadsNow() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
    return 0;
}

void BM_FindOverSilentPseudoTerminals(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<int> controllers;
    std::vector<std::string> ports;
    for (std::size_t i = 0; i < count; ++i) {
        int controller = -1, terminal = -1;
        char name[128] = {};
        if (::openpty(&controller, &terminal, name, nullptr, nullptr) != 0) break;
        ::close(terminal);  // the terminal side stays usable while its controller is open
        controllers.push_back(controller);
        ports.push_back(name);
    }
    if (ports.size() != count) {
        for (const int fd : controllers) ::close(fd);
        state.SkipWithError("cannot make that many pseudo-terminals");
        return;
    }
    const UnitSearchOptions options{searchSpeeds(), kWaitMs};
    const double rounds = std::ceil(static_cast<double>(count) / kSearchWorkers);
    const double expected = rounds * static_cast<double>(options.speeds.size()) * kWaitMs / 1000.0;
    const int threadsBefore = threadsNow();
    std::atomic<int> peak{threadsBefore};
    UnitFinder::Events events;
    events.trying = [&peak](const std::string&, long) {
        const int now = threadsNow();
        for (int seen = peak.load(); now > seen && !peak.compare_exchange_weak(seen, now);) {
        }
    };
    double total = 0;
    for (auto _ : state) {
        const UnitFinder finder(searchLineOpener(), options, searchPortIdentity());
        std::vector<PortFinding> found;
        const double seconds = secondsOf([&] { found = finder.search(ports, nullptr, events); });
        state.SetIterationTime(seconds);
        total += seconds;
        for (const PortFinding& finding : found)
            if (finding.kind != PortFinding::Kind::NoAnswer) {
                state.SkipWithError(("a silent terminal was not searched: " + finding.port).c_str());
                break;
            }
    }
    for (const int fd : controllers) ::close(fd);
    state.counters["ports"] = static_cast<double>(count);
    state.counters["vs_rounds_x_speeds_x_wait"] = total / static_cast<double>(state.iterations()) / expected;
    state.counters["peak_threads"] = peak.load();
    state.counters["threads_before"] = threadsBefore;
}
BENCHMARK(BM_FindOverSilentPseudoTerminals)->ArgName("ports")->Arg(300)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace liftdesk
