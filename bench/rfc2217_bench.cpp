// A unit behind Debian's ser2net, the same converter in both of its modes, in front of the simulated
// unit's pseudo-terminal: a request's round trip over rfc2217:// (Telnet, 0xFF doubled, notices
// taken out) against raw tcp:// in the same run (target: rfc2217_vs_raw <= 1.1), and a whole-unit
// dump over rfc2217:// with the unit's answers paced at 9600 baud against their line time (target:
// vs_line_time <= 1.05), beside the same dump over raw tcp:// (raw_vs_line_time: ser2net's own
// share). ser2net forwards each byte at once (chardelay off). Skipped without ser2net.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/served_unit.h"
#include "cli/line_transport.h"
#include "tests/support/eventually.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/ser2net_converter.h"
#include "transport/rfc2217_line.h"
#include "transport/tcp_connection.h"

namespace liftdesk {
namespace {

using test::Ser2netConverter;
using Frame = std::array<std::uint8_t, 8>;
// A floor query: its unused fields are 0xFF, as are the answer's, so both directions escape.
constexpr Frame kRequest = {0x82, 0x02, 0x12, 0x8F, 0xFF, 0xFF, 0xFF, 0xA0};

// Writes the request and reads until the eight bytes of the answer are in.
bool roundTrip(Line& line) {
    if (!line.write(kRequest.data(), kRequest.size())) return false;
    Frame back;
    std::size_t got = 0;
    while (got < back.size()) {
        if (line.waitReadable(5000) != Line::Wait::Readable) return false;
        got += line.read(back.data() + got, back.size() - got);
        if (line.gone()) return false;
    }
    return true;
}

// The seconds `count` round trips take on a line opened by `name`, or a negative number when the
// line failed.
double timedRoundTrips(const std::string& name, int count) {
    std::unique_ptr<Line> line = makeLine(name);
    if (!line->open(name, 9600)) return -1;
    if (!roundTrip(*line)) return -1;  // the first one outside the timing: connect, negotiation
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        if (!roundTrip(*line)) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The simulated unit at `baud` behind two ser2net programs on its terminal, one in each mode,
// used in turn; `problem` says why they are not there.
struct ConvertersInTurn {
    explicit ConvertersInTurn(int baud) : unit(baud, fillFullUnit) {
        if (Ser2netConverter::program().empty()) {
            problem = "ser2net is not installed";
            return;
        }
        if (!unit.ready() || !dir.ok()) {
            problem = "the simulated unit did not start";
            return;
        }
        rfc2217 = std::make_unique<Ser2netConverter>(dir, unit.link(), Ser2netConverter::Mode::Rfc2217, "rfc2217");
        raw = std::make_unique<Ser2netConverter>(dir, unit.link(), Ser2netConverter::Mode::RawTcp, "raw");
        if (rfc2217->name().empty()) problem = rfc2217->problem();
        if (raw->name().empty()) problem = raw->problem();
    }
    // Waits until the converter has let go of the terminal: two readers of one terminal would
    // share the answers.
    bool released(const Ser2netConverter& converter) const {
        return test::eventually([&] { return !converter.holds(unit.link()); });
    }

    ServedUnit unit;
    test::ScratchDir dir;
    std::unique_ptr<Ser2netConverter> rfc2217, raw;
    std::string problem;
};

void BM_RoundTripRfc2217VsRawThroughSer2net(benchmark::State& state) {
    ConvertersInTurn converters(0);
    if (!converters.problem.empty()) return state.SkipWithError(converters.problem.c_str());
    constexpr int kTrips = 300;
    double rawSeconds = 0, rfcSeconds = 0;
    std::vector<double> ratios;  // per iteration: a burst of load on the machine spoils one, not the figure
    for (auto _ : state) {
        const double r = timedRoundTrips(converters.raw->name(), kTrips);
        if (r < 0) return state.SkipWithError("a round trip over tcp:// failed");
        if (!converters.released(*converters.raw)) return state.SkipWithError("ser2net kept the device");
        const double t = timedRoundTrips(converters.rfc2217->name(), kTrips);
        if (t < 0) return state.SkipWithError("a round trip over rfc2217:// failed");
        if (!converters.released(*converters.rfc2217)) return state.SkipWithError("ser2net kept the device");
        rawSeconds += r;
        rfcSeconds += t;
        ratios.push_back(t / r);
    }
    std::sort(ratios.begin(), ratios.end());
    const double runs = static_cast<double>(state.iterations()) * kTrips;
    state.counters["raw_us"] = rawSeconds / runs * 1e6;
    state.counters["rfc2217_us"] = rfcSeconds / runs * 1e6;
    state.counters["rfc2217_vs_raw"] = ratios[ratios.size() / 2];  // the median
}
BENCHMARK(BM_RoundTripRfc2217VsRawThroughSer2net)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DumpOverRfc2217At9600(benchmark::State& state) {
    constexpr int kBaud = 9600;
    ConvertersInTurn converters(kBaud);
    if (!converters.problem.empty()) return state.SkipWithError(converters.problem.c_str());
    double seconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        // The baseline in turn with it: the same dump through ser2net in raw mode.
        for (const auto& [converter, total] : {std::pair{converters.rfc2217.get(), &seconds}, std::pair{converters.raw.get(), &rawSeconds}}) {
            const std::string failure = timedFullUnitDump(converter->name(), kBaud, openLineTransport, *total);
            if (!failure.empty()) return state.SkipWithError(failure.c_str());
            if (!converters.released(*converter)) return state.SkipWithError("ser2net kept the device");
        }
    }
    countDumpLineTime(state, seconds, kBaud);
    state.counters["raw_vs_line_time"] = rawSeconds / static_cast<double>(state.iterations()) / state.counters["line_time_s"];
    state.counters["rfc2217_vs_raw"] = seconds / rawSeconds;
}
BENCHMARK(BM_DumpOverRfc2217At9600)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace liftdesk
