// How long the window's Query all takes on a full unit (every setting and the floor of every port:
// 23 round trips) from the simulated unit paced at 9600 and at 115200 baud, run through WholeUnitJob on a LineTap
// exactly as the window runs it, against the line time of the same frames. Each round trip is two
// eight-byte frames, 16 bytes at 10 bits each: 16.7 ms at 9600 8N1.
//
// A pseudo-terminal carries bytes at once; the simulated unit paces only its answers. Argument 1
// also paces the requests, one byte every 10/9600 s, as a real line would carry them; argument 0
// leaves them unpaced, which shows what the job adds on top of the answers' own line time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/line_transport.h"
#include "files/ini_file.h"
#include "protocol/unit_settings.h"
#include "sim/sim_server.h"
#include "sim/unit_model.h"
#include "bench/served_unit.h"
#include "session/line_tap.h"
#include "session/whole_unit_job.h"

namespace liftdesk {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRoundTrips = static_cast<int>(kSettingCount) + 16;

// A unit in floor mode with a five-digit floor on every port, served at 9600 baud from a state
// file in a fresh directory.
class FullUnit : public ServedUnit {
public:
    explicit FullUnit(int baud) : ServedUnit(baud, [](UnitModel& model) {
            for (int port = 1; port <= 16; ++port)
                model.handle(RequestFrame::create(CMD_FLOOR_SET, adjustRequestParam(CMD_FLOOR_SET, port), 0xDF, 0xF1,
                                                  0x23, 0x45));
        }) {}
};

// One Query all: the line's bytes go to the tap from a reader thread standing in for the window's
// receive worker. Returns false when it did not read every value.
bool queryAllOnce(Transport& line, bool paceRequests, int kBaud, int& effectsShown) {
    LineTap tap([&](const std::uint8_t* data, std::size_t count) -> std::size_t {
        if (!paceRequests) return line.send(data, count) ? count : 0;
        return sendPaced(kBaud, data, count, [&line](const std::uint8_t* byte) { return line.send(byte, 1); });
    });
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        std::uint8_t buffer[64];
        while (!stop) {
            const long n = line.receive(buffer, sizeof buffer, 5);
            if (n > 0) tap.feed(buffer, static_cast<std::size_t>(n));
            if (n < 0) {
                tap.lineGone();
                return;
            }
        }
    });
    ExtensionMode mode{false};
    WholeUnitJob::Events events;
    events.answers = [&](LinkAnswer&&) { ++effectsShown; };
    WholeUnitJob job(tap, WholeUnitTiming{}, std::move(events), {tap.stopper(), tap.goneTeller()});
    // Floor mode: every setting, then the floor of every port (no row names an extension).
    job.queryAll(WholeUnitJob::RowExtensionIds{}, mode);
    job.wait();
    stop = true;
    reader.join();
    return job.result().complete() && job.result().done == kRoundTrips;
}

void BM_QueryAllFullUnit(benchmark::State& state) {
    const bool paceRequests = state.range(0) != 0;
    const int kBaud = static_cast<int>(state.range(1));
    FullUnit unit(kBaud);
    if (!unit.ready()) {
        state.SkipWithError("the simulated unit did not start");
        return;
    }
    std::string error;
    const std::unique_ptr<Transport> line = openLineTransport(unit.link(), kBaud, OpenersLook::AtOpen, error);
    if (!line) {
        state.SkipWithError(error.c_str());
        return;
    }

    double seconds = 0;
    for (auto _ : state) {
        int effectsShown = 0;
        const auto start = Clock::now();
        const bool complete = queryAllOnce(*line, paceRequests, kBaud, effectsShown);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (!complete || effectsShown != kRoundTrips) {
            state.SkipWithError("Query all did not read every value");
            return;
        }
    }
    countLineTime(state, "query_all_s", seconds / static_cast<double>(state.iterations()), kRoundTrips, kBaud,
                  paceRequests);
}
BENCHMARK(BM_QueryAllFullUnit)->ArgNames({"paced_requests", "baud"})->Args({1, 9600})->Args({0, 9600})->Args({1, 115200})->Args({0, 115200})->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace liftdesk
