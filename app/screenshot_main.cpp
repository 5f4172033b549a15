// liftdesk-screenshot OUT.png [LANGUAGE [WHAT]]: renders, as started from the current directory
// (optionally switched to LANGUAGE first), the main window (WHAT "window", the default), the
// progress of a whole-unit operation ("progress") or the differences after writing a file into a
// unit ("differences") into a PNG, for the README and for reviewing the layout. Meant for the
// offscreen platform; used by scripts/screenshot.sh.
#include <QApplication>
#include <QPixmap>
#include <QProgressDialog>

#include <cstdio>
#include <string>

#include "app/application.h"
#include "files/file_locations.h"
#include "files/ini_file.h"
#include "i18n/text_lookup.h"
#include "ui/whole_unit_dialogs.h"

namespace {
class SilentPresenter : public liftdesk::NoticePresenter {
public:
    void showNotice(const std::string&) override {}
    bool askDeleteAll(const std::string&) override { return false; }
    void showAbout() override {}
};

// The widget to render, parented to the shown window; nullptr for the window itself.
QWidget* makeShot(const std::string& what, liftdesk::Application& app) {
    QWidget* window = app.mainWindow();
    auto text = [&](const char* key) { return app.catalog()->lookup(key, liftdesk::kLongText); };
    if (what == "progress") {
        // Saving a full unit, part way: 279 values in all.
        QProgressDialog* progress = liftdesk::makeWholeUnitProgress(
            window, window->windowTitle(), QString::fromStdString(text("IDD_WHOLE_CANCEL")),
            QString::fromStdString(text("IDD_WHOLE_PROGRESS")).arg(117).arg(279));
        progress->setRange(0, 279);
        progress->setValue(117);
        return progress;
    }
    // A file written into a unit that kept values of its own, each row named in words.
    auto row = [&](const char* section, const char* key) {
        return app.mainWindow()->differenceRowName(section, key).toStdString();
    };
    return liftdesk::makeDifferencesDialog(
        window, text("IDD_WHOLE_DIFF_TITLE"), text("IDD_WHOLE_DIFFERS"),
        {text("IDD_WHOLE_COL_WHAT"), text("IDD_WHOLE_COL_FILE"), text("IDD_WHOLE_COL_UNIT")},
        {{row("settings", "unlock1"), "15", "10"}, {row("floors", "port3"), "12", ""},
         {row("extensions", "id2.port5"), "99", "98"}},
        text("IDD_WHOLE_CLOSE"));
}
}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const std::string what = argc == 4 ? argv[3] : "window";
    if (argc < 2 || argc > 4 || (what != "window" && what != "progress" && what != "differences")) {
        std::fprintf(stderr, "usage: %s OUT.png [LANGUAGE [window|progress|differences]]\n", argv[0]);
        return 2;
    }
    if (argc >= 3) {
        const std::string settings = liftdesk::settingsPathIn(liftdesk::currentDirectory());
        if (!liftdesk::writeProfileString(settings, "Setting", "Language", argv[2])) {
            std::fprintf(stderr, "cannot record the language in %s\n", settings.c_str());
            return 1;
        }
    }
    SilentPresenter presenter;
    liftdesk::Application::Options options;
    options.presenter = &presenter;
    liftdesk::Application app(std::move(options));
    app.prepareWindow();
    app.mainWindow()->show();
    QWidget* shot = what == "window" ? app.mainWindow() : makeShot(what, app);
    shot->show();
    QApplication::processEvents();
    if (!shot->grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
