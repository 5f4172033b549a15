// The serial link's two costs that a technician notices: how soon an answer shows after a request
// leaves (beside the same trips through a bare reader thread, the floor), and what an open but
// quiet link costs. Both run against the simulated unit on a
// pseudo-terminal, without line-speed pacing, so the figures are the program's own.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "protocol/request_encoder.h"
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

// The floor under the window's round trip: the same request written to the same simulated unit
// with a plain write(), and a thread of its own that does nothing but poll() and read() the
// terminal and wake the waiter once the eight answer bytes are in.
class BareReader {
public:
    explicit BareReader(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        termios raw{};
        if (fd_ < 0 || tcgetattr(fd_, &raw) != 0) return;
        cfmakeraw(&raw);
        cfsetspeed(&raw, B115200);
        if (tcsetattr(fd_, TCSANOW, &raw) != 0 || ::pipe2(stop_, O_CLOEXEC) != 0) return;
        thread_ = std::thread([this] { run(); });
    }
    ~BareReader() {
        if (thread_.joinable()) {
            (void)!::write(stop_[1], "x", 1);
            thread_.join();
        }
        for (const int fd : {fd_, stop_[0], stop_[1]})
            if (fd >= 0) ::close(fd);
    }
    bool ready() const { return thread_.joinable(); }

    Clock::duration roundTrip(const FrameBytes& request) {
        std::unique_lock<std::mutex> lock(mutex_);
        const std::uint64_t before = answers_;
        lock.unlock();
        const auto sent = Clock::now();
        if (::write(fd_, request.data(), request.size()) != static_cast<ssize_t>(request.size())) return Clock::duration::max();
        lock.lock();
        answered_.wait_for(lock, std::chrono::seconds(5), [&] { return answers_ != before; });
        return answers_ != before ? answeredAt_ - sent : Clock::duration::max();
    }

private:
    void run() {
        std::size_t have = 0;
        for (;;) {
            pollfd waits[2] = {{fd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0 || waits[1].revents) return;
            std::uint8_t buffer[256];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) continue;
            have += static_cast<std::size_t>(n);
            if (have < kFrameSize) continue;
            have = 0;
            const auto now = Clock::now();
            std::lock_guard<std::mutex> lock(mutex_);
            answeredAt_ = now;
            ++answers_;
            answered_.notify_one();
        }
    }

    int fd_ = -1;
    int stop_[2] = {-1, -1};
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable answered_;
    std::uint64_t answers_ = 0;
    Clock::time_point answeredAt_;
};

struct Percentiles {
    double median = 0, p99 = 0, max = 0;
};

Percentiles percentiles(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) { return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))]; };
    return {at(0.5), at(0.99), samples.back()};
}

void BM_RoundTripThroughSimulatedUnit(benchmark::State& state) {
    std::vector<double> samples;
    std::string unitPath;
    {
        Bench bench;
        if (!bench.ready()) {
            state.SkipWithError("cannot start the simulated unit or open the link to it");
            return;
        }
        for (auto _ : state) {
            const Clock::duration rt = bench.roundTrip();
            if (rt == Clock::duration::max()) {
                state.SkipWithError("the simulated unit did not answer within 5 s");
                return;
            }
            samples.push_back(micros(rt));
            state.SetIterationTime(micros(rt) / 1e6);
        }
    }
    const Percentiles window = percentiles(samples);
    state.counters["median_us"] = window.median;
    state.counters["p99_us"] = window.p99;
    state.counters["max_us"] = window.max;

    // The same number of trips through a bare reader thread on a unit of its own, in the same run.
    char dir[] = "/tmp/liftdesk-bench-XXXXXX";
    if (!mkdtemp(dir)) return;
    SimOptions options;
    options.linkPath = std::string(dir) + "/unit";
    SimServer sim(options, [](const std::string&) {});
    std::string error;
    std::vector<double> bare;
    if (sim.start(error)) {
        BareReader reader(options.linkPath);
        const FrameBytes request = encodeRequest(UnitOperation::getSetting(*settingForCode(CMD_UNLOCK_TIME_1)))->bytes;
        for (std::size_t i = 0; reader.ready() && i < samples.size(); ++i) {
            const Clock::duration rt = reader.roundTrip(request);
            if (rt == Clock::duration::max()) break;
            bare.push_back(micros(rt));
        }
        sim.stop();
    }
    ::unlink(options.linkPath.c_str());
    ::rmdir(dir);
    if (bare.size() != samples.size()) {
        state.SkipWithError("the bare reader's unit did not answer every request");
        return;
    }
    const Percentiles floor = percentiles(bare);
    state.counters["bare_median_us"] = floor.median;
    state.counters["bare_p99_us"] = floor.p99;
    state.counters["p99_vs_bare"] = window.p99 / floor.p99;
    state.counters["median_vs_bare"] = window.median / floor.median;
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
