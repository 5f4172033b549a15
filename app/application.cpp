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
    if (!languageReader_.joinable()) return;
    if (languageRead_->load()) {
        languageReader_.join();
        return;
    }
    // Closed while a large language file is still being read: the program does not wait for it.
    // The reader keeps the catalog it works on; the process ends around both.
    languageReader_.detach();
    (void)catalog_.release();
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
    // The language file is read on a thread of its own: a large one must not keep the window from
    // starting. Lookups are safe meanwhile (they give "" until the texts are in); nothing else
    // selects a language until it has ended.
    std::promise<void> selected;
    std::future<void> languageRead = selected.get_future();
    languageReader_ = std::thread([catalog = catalog_.get(), read = languageRead_, selected = std::move(selected)]() mutable {
        catalog->selectLanguage({});
        read->store(true);
        selected.set_value();
    });
    const bool languageReady = !options_.languageWait ||
                               languageRead.wait_for(*options_.languageWait) == std::future_status::ready;
    if (languageReady) {
        languageRead.wait();
        languageReader_.join();
    }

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
    if (!languageReady) {
        auto read = std::make_shared<std::future<void>>(std::move(languageRead));
        window_->waitForLanguage([read] { return read->wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    }
}

int Application::run() {
    if (!window_) prepareWindow();
    window_->exec();
    window_.reset();
    return 0;
}

}  // namespace liftdesk
