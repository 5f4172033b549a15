// `liftctl get floor 12` as a whole process (start, open the line, one exchange, exit) against the
// smallest C program making the same exchange (bench/minimal_get.c), both against the simulated
// unit on a pseudo-terminal, run alternately in one run: the time of each and their ratio; alone,
// and with 600 idle processes more on the machine.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <chrono>
#include <string>

#include "bench/idle_processes.h"
#include "sim/sim_server.h"

extern char** environ;

namespace liftdesk {
namespace {

using Clock = std::chrono::steady_clock;

// Runs the program to its end with its output thrown away; its wall time in seconds, or < 0.
double runOnce(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t child = -1;
    const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// Argument: idle processes started beside the machine's own for the run (a port's open looks at
// /proc for lock-less holders once, after the cheap checks).
void BM_LiftctlGetVsMinimalC(benchmark::State& state) {
    const IdleProcesses idle(static_cast<int>(state.range(0)));
    SimOptions options;
    options.linkPath = "/tmp/liftdesk-cli-bench-unit-" + std::to_string(::getpid());
    SimServer unit(options);
    std::string error;
    if (!unit.start(error)) return state.SkipWithError(error.c_str());
    const std::vector<std::string> liftctl = {LIFTCTL_PROGRAM, "--port", options.linkPath, "get", "floor", "12"};
    const std::vector<std::string> minimal = {MINIMAL_GET_PROGRAM, options.linkPath};
    double liftctlTotal = 0, minimalTotal = 0;
    long runs = 0;
    for (auto _ : state) {
        const double a = runOnce(liftctl), b = runOnce(minimal);
        if (a < 0 || b < 0) return state.SkipWithError("a run failed");
        liftctlTotal += a;
        minimalTotal += b;
        ++runs;
    }
    state.counters["liftctl_ms"] = liftctlTotal / runs * 1e3;
    state.counters["minimal_c_ms"] = minimalTotal / runs * 1e3;
    state.counters["time_ratio"] = liftctlTotal / minimalTotal;
    state.counters["processes"] = processesShown();
}
BENCHMARK(BM_LiftctlGetVsMinimalC)->ArgName("idle_processes")->Arg(0)->Arg(600)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace liftdesk
