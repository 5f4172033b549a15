// How long liftctl takes to dump a full unit (every setting, every port, all 256 extension pairs:
// 279 round trips) from the simulated unit paced at 9600 and at 115200 baud, against the line time of the same
// frames. Each round trip is two eight-byte frames, 16 bytes at 10 bits each: 16.7 ms at 9600 8N1.
//
// A pseudo-terminal carries bytes at once; the simulated unit paces only its answers. Argument 1
// also paces the requests, one byte every 10/9600 s, as a real line would carry them; argument 0
// leaves them unpaced, which shows what the tool adds on top of the answers' own line time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "cli/liftctl_app.h"
#include "cli/line_transport.h"
#include "files/ini_file.h"
#include "sim/sim_server.h"
#include "sim/unit_model.h"
#include "bench/served_unit.h"

namespace liftdesk {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRoundTrips = kFullUnitDumpRoundTrips;

// Writes a request one byte at a time at the line's pace, so the unit has it whole only after
// the time a real line would take.
class PacedTransport : public Transport {
public:
    PacedTransport(std::unique_ptr<Transport> line, int baud) : line_(std::move(line)), baud_(baud) {}
    bool send(const std::uint8_t* data, std::size_t count) override {
        return sendPaced(baud_, data, count, [this](const std::uint8_t* byte) { return line_->send(byte, 1); }) == count;
    }
    long receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) override {
        return line_->receive(buffer, capacity, waitMs);
    }

private:
    std::unique_ptr<Transport> line_;
    int baud_;
};

// A full unit served at `baud` from a state file in a fresh directory.
class FullUnit : public ServedUnit {
public:
    explicit FullUnit(int baud) : ServedUnit(baud, fillFullUnit) {}
};

void BM_DumpFullUnit(benchmark::State& state) {
    const bool paceRequests = state.range(0) != 0;
    const int kBaud = static_cast<int>(state.range(1));
    FullUnit unit(kBaud);
    if (!unit.ready()) {
        state.SkipWithError("the simulated unit did not start");
        return;
    }

    double seconds = 0;
    const auto openTransport = [paceRequests](const std::string& device, long baud,
                                              OpenersLook look, std::string& error) -> std::unique_ptr<Transport> {
        std::unique_ptr<Transport> line = openLineTransport(device, baud, look, error);
        if (line && paceRequests) return std::make_unique<PacedTransport>(std::move(line), static_cast<int>(baud));
        return line;
    };
    for (auto _ : state) {
        const std::string failure = timedFullUnitDump(unit.link(), kBaud, openTransport, seconds);
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            return;
        }
    }
    countLineTime(state, "dump_s", seconds / static_cast<double>(state.iterations()), kRoundTrips, kBaud, paceRequests);
}
BENCHMARK(BM_DumpFullUnit)->ArgNames({"paced_requests", "baud"})->Args({1, 9600})->Args({0, 9600})->Args({1, 115200})->Args({0, 115200})->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace liftdesk
