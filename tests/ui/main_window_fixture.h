#pragma once
// A main window over a scratch directory, with a recording presenter and no pauses.

#include <gtest/gtest.h>

#include <memory>

#include "i18n/language_catalog.h"
#include "window/port_rows.h"
#include "tests/support/qt/window_test_support.h"
#include "ui/main_window.h"

namespace liftdesk::test {

class MainWindowTest : public ::testing::Test {
protected:
    // Creates the catalog and the window; call after preparing `dir`.
    void open(const std::string& language = {}) {
        catalog = std::make_unique<LanguageCatalog>(dir.settingsPath(), dir.languageDir());
        catalog->selectLanguage(language);
        MainWindow::Options options;
        options.presenter = &presenter;
        options.pause = [](int) {};
        window = std::make_unique<MainWindow>(*catalog, std::move(options));
    }
    void TearDown() override {
        window.reset();
        catalog.reset();
    }

    std::string text(ControlId id) const { return window->controlText(id).toStdString(); }
    template <typename T>
    T* get(ControlId id) const { return window->controls().get<T>(id); }

    WorkDir dir;
    RecordingPresenter presenter;
    std::unique_ptr<LanguageCatalog> catalog;
    std::unique_ptr<MainWindow> window;
};

}  // namespace liftdesk::test
