#pragma once
// A simulated unit for the benchmarks: its state filled by the caller, saved to a state file in a
// fresh directory, and served at the given baud rate on a pseudo-terminal there and, when asked,
// on a loopback TCP port as well; `configure` may set further options (a unit speed, silence).

#include <sys/prctl.h>

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "cli/liftctl_app.h"
#include "files/ini_file.h"
#include "sim/sim_server.h"
#include "sim/unit_model.h"

namespace liftdesk {

// The unit a whole-unit dump reads: extension-number mode with a five-digit floor on every port
// and every pair (7 + 16 + 16 * 16 = 279 round trips for `dump`).
inline void fillFullUnit(UnitModel& model) {
    model.handle(RequestFrame::create(CMD_PORT_FUNCTION, 4));
    for (int port = 1; port <= 16; ++port) {
        model.handle(RequestFrame::create(CMD_FLOOR_SET, adjustRequestParam(CMD_FLOOR_SET, port), 0xDF, 0xF1,
                                          0x23, 0x45));
        for (int id = 1; id <= 16; ++id)
            model.handle(RequestFrame::create(CMD_EXT_SET, compositeAddress(id, port), 0xDF, 0xF5, 0x43, 0x21));
    }
}
constexpr int kFullUnitDumpRoundTrips = 7 + 16 + 16 * 16;
// The line time of one byte at `baud`, 8N1 (ten bits), and of a round trip: two eight-byte frames.
constexpr double byteSeconds(int baud) { return 10.0 / baud; }
constexpr double roundTripSeconds(int baud) { return 2 * 8 * byteSeconds(baud); }

// Writes `count` bytes one at a time through `sendOne` at the pace of a line at `baud`, so the
// far end has them whole only after the time a real line would take. Returns how many went.
inline std::size_t sendPaced(int baud, const std::uint8_t* data, std::size_t count,
                             const std::function<bool(const std::uint8_t* byte)>& sendOne) {
    using Clock = std::chrono::steady_clock;
    // The line's pace, not the timer's: no slack added to each byte's wait (Linux: 50 µs).
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(byteSeconds(baud)));
    // A byte reaches the far end when its stop bit has gone out, one byte time after it started.
    auto due = Clock::now();
    for (std::size_t i = 0; i < count; ++i) {
        due += step;
        std::this_thread::sleep_until(due);
        if (!sendOne(data + i)) return i;
    }
    return count;
}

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

// The counters of a run of `roundTrips` exchanges at `baud` that took `secondsPerRun`: its time
// under `name`, against the line time of both frames of every round trip (vs_line_time), and
// against the part the simulated unit paces itself (vs_paced_part: its answers, and the requests
// too when `pacedRequests`). The unit answers at once, so the line time is the whole budget.
inline void countLineTime(benchmark::State& state, const char* name, double secondsPerRun, int roundTrips, int baud,
                          bool pacedRequests) {
    const double lineTime = roundTrips * roundTripSeconds(baud);
    const double answerTime = lineTime / 2;
    state.counters["round_trips"] = roundTrips;
    state.counters["line_time_s"] = lineTime;
    state.counters[name] = secondsPerRun;
    state.counters["vs_line_time"] = secondsPerRun / lineTime;
    state.counters["vs_paced_part"] = secondsPerRun / (pacedRequests ? lineTime : answerTime);
}

// The counters of `seconds` spent on the benchmark's dumps of the full unit, its answers paced at
// `baud`: against the line time of every eight-byte answer, ten bits a byte (the requests reach
// the unit unpaced, as over a network to a converter).
inline void countDumpLineTime(benchmark::State& state, double seconds, int baud) {
    const double lineTime = kFullUnitDumpRoundTrips * 8 * byteSeconds(baud);
    const double perDump = seconds / static_cast<double>(state.iterations());
    state.counters["line_time_s"] = lineTime;
    state.counters["dump_s"] = perDump;
    state.counters["vs_line_time"] = perDump / lineTime;
}

// A line in a dump of that unit that only a complete dump holds.
constexpr const char* kFullUnitDumpLastLine = "id16.port16=54321";

class ServedUnit {
public:
    enum class Network { No, Loopback };

    ServedUnit(int baud, const std::function<void(UnitModel&)>& fill, Network network = Network::No,
               const std::function<void(SimOptions&)>& configure = {}) {
        char dir[] = "/tmp/liftdesk-bench-XXXXXX";
        if (!mkdtemp(dir)) return;
        dir_ = dir;
        UnitModel model;
        fill(model);
        IniDocument state;
        model.saveState(state);
        if (!state.saveAtomic(dir_ + "/state.ini")) return;

        SimOptions options;
        options.linkPath = link();
        options.statePath = dir_ + "/state.ini";
        options.baud = baud;
        if (configure) configure(options);
        if (network == Network::Loopback) options.listenAddress = "127.0.0.1:0";
        sim_ = std::make_unique<SimServer>(options, [](const std::string&) {});
        std::string error;
        if (!sim_->start(error)) sim_.reset();
    }
    ~ServedUnit() {
        sim_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    ServedUnit(const ServedUnit&) = delete;
    ServedUnit& operator=(const ServedUnit&) = delete;

    bool ready() const { return sim_ != nullptr; }
    std::string link() const { return dir_ + "/unit"; }
    // "tcp://127.0.0.1:PORT" when served on the network too.
    std::string tcpName() const { return sim_ ? sim_->listenName() : std::string(); }

private:
    std::string dir_;
    std::unique_ptr<SimServer> sim_;
};

// One `liftctl dump` of the full unit on `port`, its lines opened by `openTransport`: adds the
// seconds it took to `seconds`, or returns why it failed (an empty text when it succeeded).
inline std::string timedFullUnitDump(const std::string& port, int baud,
                                     const LiftctlEnvironment::TransportOpener& openTransport, double& seconds) {
    std::ostringstream out, err;
    LiftctlEnvironment env;
    env.out = &out;
    env.err = &err;
    env.openTransport = openTransport;
    const auto start = std::chrono::steady_clock::now();
    const int status = LiftctlApp(env).run({"--port", port, "--baud", std::to_string(baud), "dump"});
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status == kExitSuccess && out.str().find(kFullUnitDumpLastLine) != std::string::npos) return {};
    return "dump failed: " + err.str();
}

}  // namespace liftdesk
