#pragma once
// What the window's end-to-end tests over a pseudo-terminal share: the program's window (see
// program_window_test.h) and liftdesk-sim serving its link "unit" in the current folder
// (LIFTDESK_SIM_PATH, from the test target); the application ends before the unit, so the link
// closes first.

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/qt/program_window_test.h"

namespace liftdesk::test {

class PtyUnitFixture : public ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        linkPath = dir.path(QStringLiteral("unit")).toStdString();  // what kUnitLink names
    }
    void TearDown() override {
        app.reset();  // closes the link before the unit goes
        unit.reset();
        ProgramWindowTest::TearDown();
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

    std::string linkPath;
    std::unique_ptr<ChildProcess> unit;
};

}  // namespace liftdesk::test
