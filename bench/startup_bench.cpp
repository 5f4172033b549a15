// Start-up time to the shown window, and the process's peak memory, on the offscreen platform:
// settings and language chosen, every control created and re-labelled, the window shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/config_app.h"

namespace liftdesk {
namespace {

void BM_StartupToShownWindow(benchmark::State& state) {
    QTemporaryDir dir;
    std::filesystem::copy(LIFTDESK_RES_DIR "/Language", dir.path().toStdString() + "/Language");
    std::filesystem::copy(LIFTDESK_RES_DIR "/setting.ini", dir.path().toStdString() + "/setting.ini");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());

    for (auto _ : state) {
        CConfigApp app;
        app.initInstance();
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
