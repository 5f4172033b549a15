// liftdesk-screenshot OUT.png [LANGUAGE [WHAT]]: renders, as started from the current directory
// (optionally switched to LANGUAGE first), the main window (WHAT "window", the default), the
// progress of a whole-unit operation ("progress"), the differences after writing a file into a
// unit ("differences"), the window with values the technician changed ("changed") or with values
// read on a link that has ended ("stale") into a PNG, for the README and for reviewing the layout.
// Meant for the offscreen platform (or a virtual X display); used by scripts/screenshot.sh.
#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QProgressDialog>

#include <cstdio>
#include <string>

#include "app/application.h"
#include "files/file_locations.h"
#include "files/ini_file.h"
#include "i18n/text_lookup.h"
#include "ui/filled_text.h"
#include "ui/whole_unit_dialogs.h"
#include "window/port_rows.h"

namespace {
class SilentPresenter : public liftdesk::NoticePresenter {
public:
    void showNotice(const std::string&) override {}
    bool askDeleteAll(const std::string&) override { return false; }
    void showAbout() override {}
};

// The window as a technician leaves it: values chosen and floors typed, not yet set ("changed"),
// or values read from a unit whose link has since closed ("stale").
void prepareWindow(const std::string& what, liftdesk::MainWindow& window) {
    using C = liftdesk::ControlId;
    if (what == "changed") {
        window.list(C::DockingModeList)->setCurrentIndex(2);
        window.list(C::UnlockTime1List)->setEditText(QStringLiteral("90"));
        window.setControlText(liftdesk::portRow(3).floorBox, "123");
        window.setControlText(liftdesk::portRow(7).floorBox, "45");
    } else if (what == "stale") {
        // Answers of the link that ended, then its end.
        auto read = [&](C box, C list, int index) {
            window.applyEffect(liftdesk::WindowEffect::setText(box, window.list(list)->itemText(index).toStdString()));
            window.applyEffect(liftdesk::WindowEffect::valueRead(list, index));
        };
        read(C::DockingModeResultBox, C::DockingModeList, 2);
        read(C::SystemTypeResultBox, C::SystemTypeList, 1);
        read(C::ElevatorCallResultBox, C::ElevatorCallList, 1);
        window.applyEffect(liftdesk::WindowEffect::setText(liftdesk::portRow(3).floorBox, "123"));
        window.forgetReadings();
        window.list(C::CardPermissionList)->setCurrentIndex(1);  // one change of the technician's beside them
    }
}

// The widget to render, parented to the shown window; nullptr for the window itself.
QWidget* makeShot(const std::string& what, liftdesk::Application& app) {
    QWidget* window = app.mainWindow();
    auto text = [&](const char* key) { return app.catalog()->lookup(key, liftdesk::kLongText); };
    if (what == "progress") {
        // Saving a full unit, part way: 279 values in all.
        QProgressDialog* progress = liftdesk::makeWholeUnitProgress(
            window, window->windowTitle(), QString::fromStdString(text("IDD_WHOLE_CANCEL")),
            liftdesk::filledText(QString::fromStdString(text("IDD_WHOLE_PROGRESS")),
                                 {{"{done}", QStringLiteral("117")}, {"{total}", QStringLiteral("279")}}));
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
        text("IDD_WHOLE_CLOSE"), text("IDD_WHOLE_COPY"), text("IDD_WHOLE_SAVE_CSV"));
}
}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const std::string what = argc == 4 ? argv[3] : "window";
    const bool ofWindow = what == "window" || what == "changed" || what == "stale";
    if (argc < 2 || argc > 4 || (!ofWindow && what != "progress" && what != "differences")) {
        std::fprintf(stderr, "usage: %s OUT.png [LANGUAGE [window|progress|differences|changed|stale]]\n", argv[0]);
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
    QApplication::processEvents();
    prepareWindow(what, *app.mainWindow());
    QWidget* shot = ofWindow ? app.mainWindow() : makeShot(what, app);
    shot->show();
    QApplication::processEvents();
    if (!shot->grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
