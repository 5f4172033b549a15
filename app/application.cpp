#include "app/application.h"

#include <QApplication>
#include <QStyle>

#include <sys/stat.h>

#include "files/data_locations.h"
#include "files/file_locations.h"
#include "ui/dialog_font.h"
#include "window/trace.h"

namespace liftdesk {

Application::Application() : Application(Options()) {}

Application::Application(Options options) : options_(std::move(options)) {}

Application::~Application() {
    // The window (and the link it owns) goes before the catalog its worker looks texts up in.
    window_.reset();
}

void Application::prepareWindow() {
    const std::string directory = currentDirectory();
    trace("szCurPath=%s\n", directory.c_str());
    // Started from a desktop menu the current directory is the home folder: the data then comes
    // from the installed tree and the settings from the user's configuration folder.
    const DataLocations locations =
        resolveDataLocations(directory, executableDirectory(), UserEnvironment::fromProcess());
    settingsPath_ = locations.settingsPath;
    struct stat info {};
    if (::stat(settingsPath_.c_str(), &info) != 0) trace(" not find\n");
    // Without a writable configuration folder the language is still chosen; only the choice is
    // not remembered.
    prepareSettingsFile(locations);

    catalog_ = std::make_unique<LanguageCatalog>(settingsPath_, locations.languageDir);
    catalog_->selectLanguage({});

    // One look on every desktop, so that the layout checked here is the layout users get.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The window's font for every widget, so that start-up loads one font, not the desktop's too.
    QApplication::setFont(dialogFont(8));

    MainWindow::Options windowOptions;
    windowOptions.presenter = options_.presenter;
    windowOptions.pause = options_.pause;
    windowOptions.initialPort = options_.initialPort;
    windowOptions.prompts = options_.prompts;
    window_ = std::make_unique<MainWindow>(*catalog_, std::move(windowOptions));
}

int Application::run() {
    if (!window_) prepareWindow();
    window_->exec();
    window_.reset();
    return 0;
}

}  // namespace liftdesk
