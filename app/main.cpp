// Liftdesk: configures an elevator-control interface unit over a serial line.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/program_arguments.h"
#include "app/start_report.h"
#include "base/build_version.h"
#include "window/trace.h"

int main(int argc, char** argv) {
    // Answered before the toolkit starts: no display is needed for them.
    switch (liftdesk::programRequest(std::vector<std::string>(argv + 1, argv + argc))) {
    case liftdesk::ProgramRequest::Help:
        std::fputs(liftdesk::programHelp().c_str(), stdout);
        return 0;
    case liftdesk::ProgramRequest::Version:
        std::fputs(liftdesk::versionText("liftdesk").c_str(), stdout);
        return 0;
    case liftdesk::ProgramRequest::OpenWindow:
        break;
    }
    // The window's traces go to standard output, where a technician's log collects them.
    liftdesk::setTraceSink(liftdesk::standardOutputTraces());
    QApplication application(argc, argv);
    // Ties the window to the installed desktop entry (Wayland app id, taskbar icon and name).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.liftdesk.Liftdesk"));
    liftdesk::Application::Options options;
    // A language file that takes longer to read lets the window start with its built-in texts.
    options.languageWait = std::chrono::milliseconds(300);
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
