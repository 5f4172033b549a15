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
#include "tests/support/qt/program_window_test.h"
#include "window/port_rows.h"

namespace liftdesk::test {
namespace {

using C = ControlId;

using WindowAgainstAGivenUnit = ProgramWindowTest;

TEST_F(WindowAgainstAGivenUnit, OpensQueriesAndSetsAFloorAndAnUnlockTime) {
    const char* port = std::getenv("LIFTDESK_TEST_UNIT_PORT");
    if (!port || !*port) GTEST_SKIP() << "LIFTDESK_TEST_UNIT_PORT names no unit";
    app = startApp(presenter);

    openLink(port);
    ASSERT_FALSE(HasFatalFailure()) << text(C::StatusLine) << " / "
                                    << (presenter.notices.empty() ? "" : presenter.notices.back());

    // A new floor, read back.
    set(portRow(3).floorBox, "321");
    click(portRow(3).set);
    ASSERT_TRUE(waitFor([&] { return !presenter.notices.empty(); }));
    EXPECT_EQ(presenter.notices.back(), longText("IDD_MESSAGE7"));
    set(portRow(3).floorBox, "");
    click(portRow(3).query);
    EXPECT_TRUE(waitFor([&] { return text(portRow(3).floorBox) == "321"; }));

    window()->list(C::UnlockTime1List)->setEditText(QStringLiteral("45"));
    click(C::UnlockTime1SetButton);
    click(C::UnlockTime1QueryButton);
    EXPECT_TRUE(waitFor([&] { return text(C::UnlockTime1ResultBox) == "45"; }));

    // Every setting and floor read back in one go; its time is printed for the Windows figures
    // (window against liftctl.exe through the same port), never asserted.
    const auto started = std::chrono::steady_clock::now();
    click(C::QueryAllButton);
    ASSERT_TRUE(waitFor([&] { return !window()->wholeUnitRunning(); }, std::chrono::seconds(60)));
    std::printf("query all: %lld ms\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - started).count()));
    EXPECT_EQ(text(portRow(3).floorBox), "321");

    click(C::CloseButton);
    settleLink(*window());
    EXPECT_FALSE(window()->link().isOpen());
}

}  // namespace
}  // namespace liftdesk::test
