// A site read at once: `liftctl site status` over N units, each a simulated unit behind its own
// loopback TCP converter at 9600 baud (floor mode: 23 round trips, 0.38 s of line time each),
// against one unit in the same run (vs_one_unit: the time of a site is that of its slowest line,
// not the sum), with the memory the reading adds per unit. And a site file of 1,000 units read
// and checked.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/served_unit.h"
#include "client/line_transport.h"
#include "client/site_file.h"
#include "client/site_status.h"
#include "transport/line.h"

namespace liftdesk {
namespace {

constexpr int kBaud = 9600;

// The resident memory of this process, in KiB.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

Result<std::unique_ptr<Transport>> openUnitLine(const std::string& port, long baud) {
    Result<std::unique_ptr<Line>> line = openLine(port, baud, OpenersLook::WhenAnswersFail);
    if (!line) return line.error();
    return std::unique_ptr<Transport>(std::make_unique<LineTransport>(std::move(line.value())));
}

double g_oneUnitSeconds = 0;

void BM_SiteStatus(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<ServedUnit>> units;
    Site site;
    for (int i = 0; i < count; ++i) {
        units.push_back(std::make_unique<ServedUnit>(kBaud, [](UnitModel&) {}, ServedUnit::Network::Loopback));
        if (!units.back()->ready()) {
            state.SkipWithError("a simulated unit did not start");
            return;
        }
        SiteUnit unit;
        unit.name = "Unit " + std::to_string(i + 1);
        unit.port = units.back()->tcpName();
        site.units.push_back(unit);
    }
    double seconds = 0;
    long grownKiB = 0;
    for (auto _ : state) {
        const long before = residentKiB();
        const auto start = std::chrono::steady_clock::now();
        const std::vector<UnitState> states = readSiteUnits(site, openUnitLine, SiteOptions{});
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        grownKiB = std::max(grownKiB, residentKiB() - before);
        for (const UnitState& unit : states)
            if (!unit.answers()) state.SkipWithError("a unit did not answer");
    }
    const double perRun = seconds / static_cast<double>(state.iterations());
    if (count == 1) g_oneUnitSeconds = perRun;
    state.counters["units"] = count;
    state.counters["site_s"] = perRun;
    state.counters["line_time_s"] = 23 * roundTripSeconds(kBaud);
    if (g_oneUnitSeconds > 0) state.counters["vs_one_unit"] = perRun / g_oneUnitSeconds;
    state.counters["kib_per_unit"] = static_cast<double>(grownKiB) / count;
}
// One unit first: the others are measured against it.
BENCHMARK(BM_SiteStatus)->ArgName("units")->Arg(1)->Arg(64)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ReadSiteOfAThousandUnits(benchmark::State& state) {
    std::string text = "[Site]\nName=Campus\nTechnician=Li Wei\n";
    for (int i = 1; i <= 1000; ++i)
        text += "[Unit Building " + std::to_string(i) + "]\nPort=tcp://10.0." + std::to_string(i / 250) + "." +
                std::to_string(i % 250 + 1) + ":4001\nBaud=9600\nProfile=profiles/b" + std::to_string(i) +
                ".ini\nLocation=Floor " + std::to_string(i % 40) + " ; riser\n";
    for (auto _ : state) {
        const Result<Site, SiteRefusal> site = readSite(IniDocument::parse(text), "/site/");
        if (!site || site.value().units.size() != 1000) state.SkipWithError("the site did not read");
        benchmark::DoNotOptimize(site);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadSiteOfAThousandUnits)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace liftdesk
