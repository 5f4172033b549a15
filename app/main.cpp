// Liftdesk: configures an elevator-control interface unit over a serial line.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/program_arguments.h"
#include "app/program_console.h"
#include "app/start_report.h"
#include "base/build_version.h"
#include "window/trace.h"

int main(int argc, char** argv) {
    // Answered before the toolkit starts: no display is needed for them.
    const liftdesk::ProgramRequest request = liftdesk::programRequest(std::vector<std::string>(argv + 1, argv + argc));
    if (request != liftdesk::ProgramRequest::OpenWindow) liftdesk::useStartingConsole();
    switch (request) {
    case liftdesk::ProgramRequest::Help:
        std::fputs(liftdesk::programHelp().c_str(), stdout);
        return 0;
    case liftdesk::ProgramRequest::Version:
        std::fputs(liftdesk::versionText("liftdesk").c_str(), stdout);
        return 0;
    case liftdesk::ProgramRequest::OpenWindow:
        break;
    }
    // The toolkit takes its own options (-platform, -style, ...) out of argv; the rest is ours.
    QApplication application(argc, argv);
    const liftdesk::ProgramArguments arguments = liftdesk::programArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!arguments.error.empty()) {
        liftdesk::useStartingConsole();
        std::fputs((arguments.error + "\n").c_str(), stderr);
        return 2;
    }
    // Asked for, the window's traces go to standard output, where a technician's log collects them.
    if (arguments.trace) liftdesk::setTraceSink(liftdesk::standardOutputTraces());
    // Ties the window to the installed desktop entry (Wayland app id, taskbar icon and name).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.liftdesk.Liftdesk"));
    liftdesk::Application::Options options;
    // A language file that takes longer to read lets the window start with its built-in texts.
    options.languageWait = std::chrono::milliseconds(300);
    // Set by scripts/run-demo.sh and the Windows Start-menu entry "Liftdesk with the simulated unit":
    // the simulated unit's port, typed into the port box for the user.
    if (const char* demoPort = std::getenv("LIFTDESK_DEMO_PORT"); demoPort && *demoPort)
        options.initialPort = QString::fromLocal8Bit(demoPort);
    // A port on the command line is the user's own choice, ahead of the demo's.
    if (!arguments.port.empty()) options.initialPort = QString::fromLocal8Bit(arguments.port.c_str());
    // Test hooks (app/start_report.h): the window checked or driven without a person.
    const std::string stepsText = liftdesk::testStepsRequested();
    std::string refused;
    const std::optional<std::vector<liftdesk::TestStep>> steps = liftdesk::parseTestSteps(stepsText, refused);
    const auto report = [](const std::string& line) {
        std::fputs((line + "\n").c_str(), stdout);
        std::fflush(stdout);
    };
    if (!steps) {
        report("steps=stopped at " + refused);
        return 1;
    }
    liftdesk::ReportingPresenter reportingPresenter(report);
    if (!steps->empty()) {
        options.presenter = &reportingPresenter;
        options.prompts = &reportingPresenter;  // no modal dialog may wait for a person here
    }
    liftdesk::Application app(std::move(options));
    app.prepareWindow();
    if (liftdesk::startReportRequested() || !steps->empty()) {
        app.mainWindow()->show();
        QApplication::processEvents();
        if (liftdesk::startReportRequested()) std::fputs(liftdesk::startReport(app).c_str(), stdout);
        const bool ran = steps->empty() || liftdesk::runTestSteps(app, *steps, report);
        return std::fflush(stdout) == 0 && ran ? 0 : 1;
    }
    return app.run();
}
