#pragma once
// The application: finds the settings file and the language files (in the current directory, or
// installed ones and the user's configuration), selects the language, runs the main window modally
// and closes the link when it ends.

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <memory>
#include <string>

#include "i18n/language_catalog.h"
#include "ui/main_window.h"
#include "ui/notice_presenter.h"

namespace liftdesk {

class Application {
public:
    struct Options {
        NoticePresenter* presenter = nullptr;  // nullptr: real modal dialogs
        std::function<void(int ms)> pause;     // empty: the link sleeps
        QString initialPort;                   // empty: chosen from the system's ports (see MainWindow)
        WholeUnitPrompts* prompts = nullptr;   // nullptr: real dialogs
        // How long start-up waits for the language file, read on a thread of its own; past it the
        // window starts with its built-in texts and takes the language's once read. Empty: as long
        // as the reading takes.
        std::optional<std::chrono::milliseconds> languageWait;
    };

    Application();
    explicit Application(Options options);
    ~Application();

    // Finds the settings path, selects the language and builds the main window, not yet shown.
    // Writes the start-up traces. Needs a QApplication.
    void prepareWindow();
    // Runs the window modally; returns once it is closed and the link with it.
    int run();

    MainWindow* mainWindow() const { return window_.get(); }
    LanguageCatalog* catalog() const { return catalog_.get(); }
    const std::string& settingsPath() const { return settingsPath_; }

private:
    Options options_;
    std::string settingsPath_;
    std::unique_ptr<LanguageCatalog> catalog_;
    std::thread languageReader_;  // selects the language; joined before the catalog goes
    std::shared_ptr<std::atomic<bool>> languageRead_ = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<MainWindow> window_;
};

}  // namespace liftdesk
