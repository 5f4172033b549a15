// Liftdesk: configures an elevator-control interface unit over a serial line.
#include <QApplication>

#include <cstdlib>

#include "app/config_app.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    liftdesk::CConfigApp::Options options;
    // Set only by scripts/run-demo.sh: the simulated unit's port, typed into the port box for the user.
    if (const char* demoPort = std::getenv("LIFTDESK_DEMO_PORT"); demoPort && *demoPort)
        options.initialPort = QString::fromLocal8Bit(demoPort);
    liftdesk::CConfigApp app(std::move(options));
    app.initInstance();
    return app.run();
}
