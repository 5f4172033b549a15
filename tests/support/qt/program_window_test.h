#pragma once
// The whole program's window under test, driven as a person drives it: a scratch folder with the
// shipped texts as the current folder, the application started there (by the test: startApp, or
// with options of its own) with its notices recorded, and its controls pressed, filled in and read
// by name. The application ends before the folder is left.

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/application.h"
#include "ui/main_window.h"
#include "tests/support/qt/app_test_support.h"
#include "tests/support/qt/window_test_support.h"

namespace liftdesk::test {

class ProgramWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.addShippedLanguages();
        here = std::make_unique<CurrentDir>(dir.path());
        ASSERT_TRUE(here->ok());
    }
    void TearDown() override {
        app.reset();  // closes the link first
        here.reset();
    }

    MainWindow* window() const { return app->mainWindow(); }
    LinkController& link() const { return window()->link(); }
    void click(ControlId id) const { window()->controls().get<QPushButton>(id)->click(); }
    void set(ControlId id, const std::string& value) const { window()->setControlText(id, value); }
    void select(ControlId listId, int index) const {
        window()->list(listId)->setCurrentIndex(index);
    }
    std::string text(ControlId id) const { return window()->controlText(id).toStdString(); }
    // A language text as a notice or the status line shows it, and as a short label does.
    std::string longText(const char* key) const { return app->catalog()->lookup(key, 999); }
    std::string shortText(const char* key) const { return app->catalog()->lookup(key, 99); }

    // Presses Open and lets the link's thread finish: the link is open.
    // The window then asks the unit its port function: that request ends (answered or not) too.
    void pressOpen() const {
        click(ControlId::OpenButton);
        settleLink(*window());
        ASSERT_TRUE(link().isOpen()) << "cannot open " << link().lastOpenError().subject;
        ASSERT_TRUE(waitFor([this] { return !window()->askingPortFunction(); }, std::chrono::seconds(60)));
    }
    // Names the port in the port box, then pressOpen(). The default is the unit's link in the
    // current folder (a terminal's own path is longer than the nine characters the box takes).
    void openLink(const std::string& port = kUnitLink) const {
        set(ControlId::PortBox, port);
        pressOpen();
    }
    static constexpr const char* kUnitLink = "./unit";

    WorkDir dir;
    std::unique_ptr<CurrentDir> here;
    RecordingPresenter presenter;
    std::unique_ptr<Application> app;
};

}  // namespace liftdesk::test
