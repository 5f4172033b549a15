// Finding the unit over 8 pseudo-terminals: one unit at 19200, seven silent. The ports are searched
// in parallel, so the search should cost about (speeds tried × one answer wait), not (ports ×
// speeds × wait). Counters, each measured in the same run:
//   vs_speeds_x_wait  the search's time over (speeds tried × the wait): the target is at most 1.2
//   vs_one_port       the search's time over that of one silent port searched alone
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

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
}
BENCHMARK(BM_FindOverEightPorts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace liftdesk
