#include "app/start_report.h"

#include <QGuiApplication>
#include <QIcon>
#include <QStringList>

#include <cstdlib>
#include <cstring>

#include "app/application.h"

namespace liftdesk {

namespace {
// One text from each way the window is labelled: a button (applied texts), a label, the first entry
// of an option list (re-localised) and the language list's display name (from the settings file).
constexpr ControlId kReportedControls[] = {ControlId::OpenButton, ControlId::LanguageCaption,
                                           ControlId::DockingModeList, ControlId::LanguageList};

std::string line(const std::string& key, const QString& value) { return key + "=" + value.toStdString() + "\n"; }
}  // namespace

bool startReportRequested() {
    const char* value = std::getenv(kExitAfterStartVariable);
    return value && std::strcmp(value, "1") == 0;
}

std::string startReport(const Application& app) {
    const MainWindow* window = app.mainWindow();
    if (!window) return {};
    QStringList iconSizes;
    for (const QSize& size : window->windowIcon().availableSizes()) iconSizes << QString::number(size.width());

    std::string report;
    report += line("caption", window->windowTitle());
    report += line("desktop-file", QGuiApplication::desktopFileName());
    report += line("settings", QString::fromStdString(app.settingsPath()));
    report += line("languages", QString::fromStdString(app.catalog()->languageDir()));
    report += line("icon", iconSizes.join(QLatin1Char(',')));
    // Each control under the number of its language key ("1005=Open").
    for (ControlId id : kReportedControls) report += line(std::to_string(keyNumber(id)), window->controlText(id));
    return report;
}

}  // namespace liftdesk
