// liftdesk-screenshot OUT.png [LANGUAGE]: renders the main window as started from the current
// directory (optionally switched to LANGUAGE first) into a PNG, for the README and for reviewing
// the layout. Meant for the offscreen platform; used by scripts/screenshot.sh.
#include <QApplication>
#include <QPixmap>

#include <cstdio>
#include <string>

#include "app/config_app.h"
#include "i18n/file_locations.h"
#include "i18n/ini_file.h"

namespace {
class SilentPresenter : public liftdesk::NoticePresenter {
public:
    void showNotice(const std::string&) override {}
    bool askDeleteAll(const std::string&) override { return false; }
    void showAbout() override {}
};
}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUT.png [LANGUAGE]\n", argv[0]);
        return 2;
    }
    if (argc == 3) {
        const std::string settings = liftdesk::settingsPathIn(liftdesk::currentDirectory());
        if (!liftdesk::writeProfileString(settings, "Setting", "Language", argv[2])) {
            std::fprintf(stderr, "cannot record the language in %s\n", settings.c_str());
            return 1;
        }
    }
    SilentPresenter presenter;
    liftdesk::CConfigApp::Options options;
    options.presenter = &presenter;
    liftdesk::CConfigApp app(std::move(options));
    app.initInstance();
    app.mainWindow()->show();
    QApplication::processEvents();
    if (!app.mainWindow()->grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
