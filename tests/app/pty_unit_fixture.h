#pragma once
// What the window's end-to-end tests over a pseudo-terminal share: a scratch folder with the shipped
// texts as the current folder, liftdesk-sim serving its link "unit" there (LIFTDESK_SIM_PATH, from
// the test target), and the application, ended before the unit so the link closes first.

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "tests/app/app_test_support.h"
#include "tests/support/child_process.h"
#include "tests/support/qt/window_test_support.h"

namespace liftdesk::test {

class PtyUnitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir.addShippedLanguages();
        here = std::make_unique<CurrentDir>(dir.path());
        ASSERT_TRUE(here->ok());
        linkPath = dir.path(QStringLiteral("unit")).toStdString();
    }
    void TearDown() override {
        app.reset();  // closes the link before the unit goes
        unit.reset();
        here.reset();
    }

    // Starts the unit (a running one ends first) with extra options.
    void startUnit(std::vector<std::string> options = {}) {
        unit.reset();
        // A killed unit leaves its link behind. The new unit would take it for a live one when the
        // kernel hands it the same terminal number, so it is cleared here, as a replug would.
        const QFileInfo stale(QString::fromStdString(linkPath));
        if (stale.isSymLink() && !stale.exists()) QFile::remove(stale.filePath());
        options.insert(options.begin(), {LIFTDESK_SIM_PATH, "--link", linkPath});
        unit = std::make_unique<ChildProcess>(options);
        const std::string ready = unit->firstLine();
        if (ready.empty()) unit->stop(SIGTERM);
        ASSERT_EQ(ready, "ready " + linkPath) << unit->err();
    }

    WorkDir dir;
    std::unique_ptr<CurrentDir> here;
    std::string linkPath;
    std::unique_ptr<ChildProcess> unit;
    RecordingPresenter presenter;
    std::unique_ptr<Application> app;
};

}  // namespace liftdesk::test
