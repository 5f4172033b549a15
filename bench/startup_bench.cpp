// The window's costs on the offscreen platform:
// - start-up to the shown window in this process (settings and language chosen, every control
//   created and re-labelled, the window shown) and the process's peak memory;
// - cold start-up of the program beside a minimal Qt Widgets window, each a fresh process, measured
//   side by side in one run: time to the shown window and exit, and peak memory, with their ratios;
//   and the same ratios for the window's widgets alone (bench/window_widgets_only.cpp);
// - an open link on a quiet line: how often each thread of the process wakes;
// - a write the line does not take for 3 s: how late the window's events run meanwhile.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <dirent.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "ui/notice_presenter.h"
#include "ui/caret_blink_limit.h"
#include "window/trace.h"

namespace liftdesk {
namespace {

using Clock = std::chrono::steady_clock;

// A scratch current directory holding the shipped language files and settings.
class ScratchHome {
public:
    ScratchHome() {
        std::filesystem::copy(LIFTDESK_RES_DIR "/Language", path() + "/Language");
        std::filesystem::copy(LIFTDESK_RES_DIR "/setting.ini", path() + "/setting.ini");
    }
    std::string path() const { return dir_.path().toStdString(); }

private:
    QTemporaryDir dir_;
};

void BM_StartupToShownWindow(benchmark::State& state) {
    ScratchHome home;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(home.path()));

    for (auto _ : state) {
        Application app;
        app.prepareWindow();
        app.mainWindow()->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(app.mainWindow()->isVisible());
    }

    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    QDir::setCurrent(previous);
}
BENCHMARK(BM_StartupToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

struct ChildRun {
    double ms = 0;
    double peakMiB = 0;
    bool ok = false;
};

// Starts the program in `dir` on the offscreen platform, waits for it to end.
ChildRun runChild(const char* program, const std::string& dir) {
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("LIFTDESK_EXIT_AFTER_START", "1", 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    ChildRun run;
    int status = 0;
    rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return run;
    run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_ColdStartVsMinimalQtWindow(benchmark::State& state) {
    ScratchHome home;
    // Per program: the window, the minimal window, and the window's widgets alone (the part of the
    // window's cost that any window with these controls has).
    std::vector<double> ms[3], mib[3];
    const char* const programs[3] = {LIFTDESK_PROGRAM, MINIMAL_QT_WINDOW, WINDOW_WIDGETS_ONLY};
    for (auto _ : state) {
        // In turn, so that all three see the same machine load and caches.
        for (int p = 0; p < 3; ++p) {
            const ChildRun run = runChild(programs[p], home.path());
            if (!run.ok) {
                state.SkipWithError("a child program failed");
                return;
            }
            ms[p].push_back(run.ms);
            mib[p].push_back(run.peakMiB);
        }
    }
    state.counters["app_ms"] = median(ms[0]);
    state.counters["minimal_ms"] = median(ms[1]);
    state.counters["time_ratio"] = median(ms[0]) / median(ms[1]);
    state.counters["app_peak_MiB"] = median(mib[0]);
    state.counters["minimal_peak_MiB"] = median(mib[1]);
    state.counters["memory_ratio"] = median(mib[0]) / median(mib[1]);
    state.counters["widgets_only_time_ratio"] = median(ms[2]) / median(ms[1]);
    state.counters["widgets_only_memory_ratio"] = median(mib[2]) / median(mib[1]);
}
BENCHMARK(BM_ColdStartVsMinimalQtWindow)->Unit(benchmark::kMillisecond)->Iterations(30);

// Context switches of every thread of this process, by thread id.
std::map<std::string, long> switchesPerThread() {
    std::map<std::string, long> out;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return out;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream status(std::string("/proc/self/task/") + entry->d_name + "/status");
        long total = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::stol(line.substr(line.find(':') + 1));
        out[entry->d_name] = total;
    }
    closedir(tasks);
    return out;
}

std::string ownThreadId() { return std::to_string(static_cast<long>(gettid())); }

class CountingPresenter : public NoticePresenter {
public:
    void showNotice(const std::string&) override { ++notices; }
    bool askDeleteAll(const std::string&) override { return false; }
    void showAbout() override {}
    int notices = 0;
};

// The window, shown, with its link open to a quiet pseudo-terminal, in a scratch current folder
// with the shipped texts; traces silenced. `error()` is empty when all of that worked.
class OpenWindow {
public:
    OpenWindow() {
        setTraceSink([](const std::string&) {});
        QDir::setCurrent(QString::fromStdString(home_.path()));
        char slaveName[128] = {};
        if (openpty(&master_, &slave_, slaveName, nullptr, nullptr) != 0) {
            error_ = "no pseudo-terminal";
            return;
        }
        Application::Options options;
        options.pause = [](int) {};
        options.presenter = &presenter_;
        options.initialPort = QString::fromLocal8Bit(slaveName);
        app_ = std::make_unique<Application>(std::move(options));
        app_->prepareWindow();
        window()->show();
        window()->buttonClicked(ControlId::OpenButton);
        // The Open ends on the link's thread.
        const auto limit = Clock::now() + std::chrono::seconds(10);
        while (window()->link().opening() && Clock::now() < limit)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        if (!window()->link().isOpen()) error_ = "the link did not open";
    }
    ~OpenWindow() {
        app_.reset();
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
        QDir::setCurrent(previous_);
        setTraceSink({});
    }
    OpenWindow(const OpenWindow&) = delete;
    OpenWindow& operator=(const OpenWindow&) = delete;

    const char* error() const { return error_; }
    MainWindow* window() const { return app_->mainWindow(); }
    int notices() const { return presenter_.notices; }

private:
    ScratchHome home_;
    const QString previous_ = QDir::currentPath();
    int master_ = -1, slave_ = -1;
    CountingPresenter presenter_;
    std::unique_ptr<Application> app_;
    const char* error_ = nullptr;
};

// The window with its link open to a quiet pseudo-terminal, the event loop running: wake-ups per
// second of the busiest thread and of all threads together (the measuring thread left out).
void BM_IdleOpenWindowWakeupsPerThread(benchmark::State& state) {
    constexpr int kIdleSeconds = 5;
    OpenWindow open;
    if (open.error()) {
        state.SkipWithError(open.error());
        return;
    }
    for (auto _ : state) {
        // Settle: start-up work (the port scan after show) is done, and the caret has stopped
        // blinking as it does once the user leaves the window alone.
        QEventLoop settle;
        QTimer::singleShot(CaretBlinkLimit::kBlinkForMs + 1000, &settle, &QEventLoop::quit);
        settle.exec();

        QEventLoop idle;
        std::map<std::string, long> before, after;
        std::thread measurer([&] {
            before = switchesPerThread();
            std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
            after = switchesPerThread();
            const std::string self = ownThreadId();
            before.erase(self);
            after.erase(self);
            QMetaObject::invokeMethod(&idle, &QEventLoop::quit, Qt::QueuedConnection);
        });
        idle.exec();
        measurer.join();
        long busiest = 0, total = 0;
        for (const auto& [tid, count] : after) {
            const auto was = before.find(tid);
            const long woke = count - (was == before.end() ? 0 : was->second);
            busiest = std::max(busiest, woke);
            total += woke;
        }
        state.counters["threads"] = static_cast<double>(after.size());
        state.counters["busiest_thread_wakeups_per_s"] = static_cast<double>(busiest) / kIdleSeconds;
        state.counters["all_threads_wakeups_per_s"] = static_cast<double>(total) / kIdleSeconds;
        state.SetIterationTime(kIdleSeconds);
    }
}
BENCHMARK(BM_IdleOpenWindowWakeupsPerThread)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The line takes no byte (output suspended), so a Query's write waits its 3 s on the link's
// thread. Meanwhile an event is posted every 10 ms; each one's lateness (run time minus post time)
// says how long the window's thread could not answer. Goal: under 20 ms for the worst one.
void BM_WindowEventsDuringAStalledWrite(benchmark::State& state) {
    OpenWindow open;
    const int line = open.error() ? -1 : open.window()->link().line()->waitHandle();
    if (open.error() || ::tcflow(line, TCOOFF) != 0) {
        state.SkipWithError(open.error() ? open.error() : "the line's output could not be suspended");
        return;
    }
    MainWindow* window = open.window();
    for (auto _ : state) {
        const int noticesBefore = open.notices();
        const auto start = Clock::now();
        window->buttonClicked(ControlId::Port3QueryButton);
        const double clickMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        double worstMs = 0;
        int events = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const auto posted = Clock::now();
            QMetaObject::invokeMethod(
                window,
                [&, posted] {
                    worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(Clock::now() - posted).count());
                    ++events;
                },
                Qt::QueuedConnection);
        });
        ticker.start(10);
        while (open.notices() == noticesBefore && Clock::now() - start < std::chrono::seconds(10))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        ticker.stop();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["click_ms"] = clickMs;
        state.counters["worst_event_ms"] = worstMs;
        state.counters["events"] = events;
        state.counters["write_gave_up"] = open.notices() > noticesBefore ? 1 : 0;
    }
    ::tcflow(line, TCOON);
}
BENCHMARK(BM_WindowEventsDuringAStalledWrite)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace liftdesk

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
