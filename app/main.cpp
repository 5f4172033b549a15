// Liftdesk: configures an elevator-control interface unit over a serial line.
#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "app/application.h"
#include "app/start_report.h"
#include "window/trace.h"

int main(int argc, char** argv) {
    // The window's traces go to standard output, where a technician's log collects them.
    liftdesk::setTraceSink(liftdesk::standardOutputTraces());
    QApplication application(argc, argv);
    // Ties the window to the installed desktop entry (Wayland app id, taskbar icon and name).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.liftdesk.Liftdesk"));
    liftdesk::Application::Options options;
    // Set by scripts/run-demo.sh and the Windows Start-menu entry "Liftdesk with the simulated unit":
    // the simulated unit's port, typed into the port box for the user.
    if (const char* demoPort = std::getenv("LIFTDESK_DEMO_PORT"); demoPort && *demoPort)
        options.initialPort = QString::fromLocal8Bit(demoPort);
    liftdesk::Application app(std::move(options));
    app.prepareWindow();
    if (liftdesk::startReportRequested()) {
        app.mainWindow()->show();
        QApplication::processEvents();
        std::fputs(liftdesk::startReport(app).c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return app.run();
}
