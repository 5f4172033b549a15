// The serial link's two costs that a technician notices: how soon an answer shows after a request
// leaves, and what an open but quiet link costs. Both run against the simulated unit on a
// pseudo-terminal, without line-speed pacing, so the figures are the program's own.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "window/link_controller.h"
#include "sim/sim_server.h"

namespace liftdesk {
namespace {

using Clock = std::chrono::steady_clock;

// The simulated unit behind a symbolic link in a fresh directory, and the link opened to it.
class Bench {
public:
    Bench() {
        char dir[] = "/tmp/liftdesk-bench-XXXXXX";
        if (!mkdtemp(dir)) return;
        dir_ = dir;
        SimOptions options;
        options.linkPath = dir_ + "/unit";
        sim_ = std::make_unique<SimServer>(options, [](const std::string&) {});
        std::string error;
        if (!sim_->start(error)) return;
        controller_ = std::make_unique<LinkController>(
            [](const std::string& key, int) { return key; }, mode_,
            LinkCallbacks{[this](WindowEffects&&) { answered(); }, {}, {}, [](int) {}, {}, {}, {}});
        controller_->openAction(options.linkPath, "115200");
    }
    ~Bench() {
        controller_.reset();
        if (sim_) sim_->stop();
        if (!dir_.empty()) rmdir(dir_.c_str());
    }

    bool ready() const { return controller_ && controller_->isOpen(); }
    LinkController& link() { return *controller_; }

    // Sends one query and returns the time from the write to the worker handing on its effect.
    Clock::duration roundTrip() {
        std::unique_lock<std::mutex> lock(mutex_);
        const std::uint64_t before = answers_;
        lock.unlock();
        const auto sent = Clock::now();
        controller_->sendRequest(UnitOperation::getSetting(*settingForCode(CMD_UNLOCK_TIME_1)));
        lock.lock();
        answeredCv_.wait_for(lock, std::chrono::seconds(5), [&] { return answers_ != before; });
        return answers_ != before ? answeredAt_ - sent : Clock::duration::max();
    }

private:
    void answered() {
        const auto now = Clock::now();
        std::lock_guard<std::mutex> lock(mutex_);
        answeredAt_ = now;
        ++answers_;
        answeredCv_.notify_one();
    }

    std::string dir_;
    ExtensionMode mode_{false};
    std::unique_ptr<SimServer> sim_;
    std::unique_ptr<LinkController> controller_;
    std::mutex mutex_;
    std::condition_variable answeredCv_;
    std::uint64_t answers_ = 0;
    Clock::time_point answeredAt_;
};

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BM_RoundTripThroughSimulatedUnit(benchmark::State& state) {
    Bench bench;
    if (!bench.ready()) {
        state.SkipWithError("cannot start the simulated unit or open the link to it");
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        const Clock::duration rt = bench.roundTrip();
        if (rt == Clock::duration::max()) {
            state.SkipWithError("the simulated unit did not answer within 5 s");
            return;
        }
        samples.push_back(micros(rt));
        state.SetIterationTime(micros(rt) / 1e6);
    }
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) { return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = samples.back();
}
BENCHMARK(BM_RoundTripThroughSimulatedUnit)->Iterations(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Ten seconds of an open link on a quiet line: the whole process's CPU time (worker and
// simulated unit together) and how often the receive worker woke.
void BM_IdleOpenLink(benchmark::State& state) {
    constexpr int kIdleSeconds = 10;
    Bench bench;
    if (!bench.ready()) {
        state.SkipWithError("cannot start the simulated unit or open the link to it");
        return;
    }
    for (auto _ : state) {
        const ReceiveWorker* worker = bench.link().worker();
        const std::uint64_t wakeupsBefore = worker->wakeups();
        const double cpuBefore = processCpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
        state.counters["cpu_ms"] = (processCpuSeconds() - cpuBefore) * 1e3;
        state.counters["wakeups_per_s"] =
            static_cast<double>(worker->wakeups() - wakeupsBefore) / static_cast<double>(kIdleSeconds);
        state.SetIterationTime(kIdleSeconds);
    }
}
BENCHMARK(BM_IdleOpenLink)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace liftdesk
