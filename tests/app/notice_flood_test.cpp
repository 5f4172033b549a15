// The real window, with its real notices, against a unit that sprays the line with noise and
// answers nobody asked for (liftdesk-sim --spray-garbage) while the technician keeps pressing Set:
// at most one notice is ever open, never one inside another; the answers nobody asked for are
// counted, not shown; nothing piles up.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "app/application.h"
#include "tests/support/qt/pty_unit_fixture.h"
#include "ui/dialog_notice_presenter.h"
#include "ui/notice_dialog.h"

namespace liftdesk::test {
namespace {

using C = ControlId;
using namespace std::chrono_literals;

int visibleTopLevels() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) ++count;
    return count;
}

TEST_F(PtyUnitFixture, AFloodOpensOneNoticeAtMostAndCountsTheAnswersNobodyAskedFor) {
    startUnit({"--spray-garbage", "2000"});
    Application::Options options;  // no presenter: the window's own modal notices
    options.pause = [](int) {};
    app = std::make_unique<Application>(std::move(options));
    app->prepareWindow();
    window()->show();
    const int before = static_cast<int>(QApplication::topLevelWidgets().size());

    ASSERT_NO_FATAL_FAILURE(openLink());
    select(C::DockingModeList, 1);

    // Runs inside whatever modal loop is open: it presses Set (whose acknowledgements are notices
    // asked for), watches how many windows are shown, and ends the flood's notice once enough
    // has arrived.
    int mostShown = 0;
    int presses = 0;
    bool done = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        mostShown = std::max(mostShown, visibleTopLevels());
        auto* notice = dynamic_cast<NoticeDialog*>(QApplication::activeModalWidget());
        const bool counted = notice && notice->text().contains(QStringLiteral("(and "));
        if (window()->unrequestedAnswers() >= 500 && presses >= 20 && counted) {
            done = true;
            watch.stop();
            notice->accept();
            return;
        }
        ++presses;
        click(C::DockingModeSetButton);
    });
    watch.start();
    ASSERT_TRUE(waitFor([&] { return done; }, 120s))
        << window()->unrequestedAnswers() << " unasked answers, " << presses << " presses";
    EXPECT_LE(mostShown, 2) << "the window and one notice at most";
    // The count stands under the status line's text.
    EXPECT_NE(window()->controlText(C::StatusLine).indexOf(QStringLiteral("Unasked answers: ")), -1)
        << window()->controlText(C::StatusLine).toStdString();
    // Nothing piled up: no window was left behind by the flood.
    QApplication::processEvents();
    EXPECT_LE(static_cast<int>(QApplication::topLevelWidgets().size()), before + 1);
}

}  // namespace
}  // namespace liftdesk::test
