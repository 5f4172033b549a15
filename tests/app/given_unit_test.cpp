// The window against a unit a script has started elsewhere, named by LIFTDESK_TEST_UNIT_PORT (a COM
// port or a tcp:// name): under Wine, the Windows window against the Linux simulated unit
// (tests/windows/window_under_wine.sh, which then checks the unit's state file). Skipped when the
// variable is not set.
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/application.h"
#include "tests/app/app_test_support.h"
#include "tests/support/qt/window_test_support.h"
#include "window/port_rows.h"

namespace liftdesk::test {
namespace {

using C = ControlId;

TEST(WindowAgainstAGivenUnit, OpensQueriesAndSetsAFloorAndAnUnlockTime) {
    const char* port = std::getenv("LIFTDESK_TEST_UNIT_PORT");
    if (!port || !*port) GTEST_SKIP() << "LIFTDESK_TEST_UNIT_PORT names no unit";
    WorkDir dir;
    dir.addShippedLanguages();
    CurrentDir here(dir.path());
    ASSERT_TRUE(here.ok());
    RecordingPresenter presenter;
    std::unique_ptr<Application> app = startApp(presenter);
    MainWindow* window = app->mainWindow();
    const auto click = [&](C id) { window->controls().get<QPushButton>(id)->click(); };
    const auto text = [&](C id) { return window->controlText(id).toStdString(); };

    window->setControlText(C::PortBox, port);
    click(C::OpenButton);
    settleLink(*window);
    ASSERT_TRUE(window->link().isOpen()) << text(C::StatusLine) << " / "
                                         << (presenter.notices.empty() ? "" : presenter.notices.back());

    // A new floor, read back.
    window->setControlText(portRow(3).floorBox, "321");
    click(portRow(3).set);
    ASSERT_TRUE(waitFor([&] { return !presenter.notices.empty(); }));
    EXPECT_EQ(presenter.notices.back(), app->catalog()->lookup("IDD_MESSAGE7", 999));
    window->setControlText(portRow(3).floorBox, "");
    click(portRow(3).query);
    EXPECT_TRUE(waitFor([&] { return text(portRow(3).floorBox) == "321"; }));

    window->list(C::UnlockTime1List)->setEditText(QStringLiteral("45"));
    click(C::UnlockTime1SetButton);
    click(C::UnlockTime1QueryButton);
    EXPECT_TRUE(waitFor([&] { return text(C::UnlockTime1ResultBox) == "45"; }));

    // Every setting and floor read back in one go; its time is printed for the Windows figures
    // (window against liftctl.exe through the same port), never asserted.
    const auto started = std::chrono::steady_clock::now();
    click(C::QueryAllButton);
    ASSERT_TRUE(waitFor([&] { return !window->wholeUnitRunning(); }, std::chrono::seconds(60)));
    std::printf("query all: %lld ms\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - started).count()));
    EXPECT_EQ(text(portRow(3).floorBox), "321");

    click(C::CloseButton);
    settleLink(*window);
    EXPECT_FALSE(window->link().isOpen());
}

}  // namespace
}  // namespace liftdesk::test
