// The real window, link and worker against a line that misbehaves: a unit flooding garbage, a line
// that takes no byte, and Open/Close pressed a thousand times. Whatever the line does, the window
// must keep working and hold no more than it did.
#include <QFile>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <termios.h>

#include <memory>

#include "app/application.h"
#include "window/port_rows.h"
#include "tests/app/pty_unit.h"
#include "tests/support/eventually.h"
#include "tests/support/process_census.h"
#include "tests/support/qt/program_window_test.h"

namespace liftdesk::test {
namespace {

using C = ControlId;

constexpr std::size_t kMiB = 1024 * 1024;

class WindowFault : public ProgramWindowTest {
protected:
    void SetUp() override {
        if (!unit.ok()) GTEST_SKIP() << "no pseudo-terminal available here";
        ProgramWindowTest::SetUp();
        if (HasFatalFailure()) return;
        // The port box takes nine characters, fewer than a terminal's path: the unit is named
        // through a link in the current directory.
        ASSERT_TRUE(QFile::link(QString::fromStdString(unit.path()), dir.path(QStringLiteral("unit"))));
        app = startApp(presenter);
        window()->show();
        set(C::PortBox, kUnitLink);
    }
    void TearDown() override {
        unit.stop();
        app.reset();  // closes the link while the unit still holds its side
        ProgramWindowTest::TearDown();
    }

    // Bytes the unit sent that the worker has not read yet.
    int queuedForWindow() const {
        int queued = 0;
        return ::ioctl(link().line()->waitHandle(), FIONREAD, &queued) == 0 ? queued : -1;
    }
    // The floor goes to the unit and comes back: the whole way works, both directions.
    void setThenQueryFloor(int port, const std::string& floor) {
        const std::size_t before = presenter.notices.size();
        set(portRow(port).floorBox, floor);
        click(portRow(port).set);
        ASSERT_TRUE(waitFor([&] { return presenter.notices.size() > before; })) << "no answer to the set";
        EXPECT_EQ(presenter.notices.back(), shortText("IDD_MESSAGE7"));
        set(portRow(port).floorBox, "");
        click(portRow(port).query);
        EXPECT_TRUE(waitFor([&] { return text(portRow(port).floorBox) == floor; })) << text(portRow(port).floorBox);
    }

    PtyUnit unit;
};

TEST_F(WindowFault, AUnitFloodingGarbageShowsNothingAndTheLinkWorksAfterFourQuietSeconds) {
    openLink();
    const std::size_t residentBefore = residentBytes();
    // The monitor is refreshed only while shown: shown here, so that its boxes are fed.
    for (ControlId id : {C::MonitorGroup, C::MonitorTextLog, C::MonitorHexLog}) window()->control(id)->show();

    // Watched after the window's own tick on every timeout, so the boxes seen are those just pushed.
    int ticks = 0;
    std::size_t longestText = 0, longestHex = 0, longestTextBox = 0, longestHexBox = 0;
    QObject::connect(window()->timer(), &QTimer::timeout, window(), [&] {
        ++ticks;
        longestText = std::max(longestText, link().monitor().textLog().size());
        longestHex = std::max(longestHex, link().monitor().hexLog().size());
        longestTextBox =
            std::max(longestTextBox, static_cast<std::size_t>(window()->controlText(C::MonitorTextLog).size()));
        longestHexBox =
            std::max(longestHexBox, static_cast<std::size_t>(window()->controlText(C::MonitorHexLog).size()));
    });

    // Ends three bytes into a frame, which only four seconds of quiet may drop.
    unit.startFlood(std::chrono::seconds(10), 3);
    ASSERT_TRUE(waitFor([&] { return !unit.flooding(); }, std::chrono::seconds(60)));
    ASSERT_TRUE(waitFor([&] { return queuedForWindow() == 0; }));
    // The worker rearms the countdown just after its last read; one timer period later it has.
    QTest::qWait(MainWindow::kTimerPeriodMs);
    unit.stop();

    EXPECT_GT(unit.bytesSent(), 1u * kMiB) << "the flood was meant to fill the line";
    EXPECT_GT(ticks, 10) << "the window's timer stopped while the unit flooded it";
    EXPECT_LE(longestText, RawMonitor::kTextLogLimit);
    EXPECT_LE(longestHex, RawMonitor::kHexLogLimit);
    EXPECT_LE(longestTextBox, RawMonitor::kTextLogLimit);
    EXPECT_LE(longestHexBox, RawMonitor::kHexLogLimit);
    EXPECT_GT(longestHexBox, 0u) << "the monitor boxes never received the logs";
    if (kResidentMemoryTellsGrowth) {
        EXPECT_LT(residentBytes(), residentBefore + 50 * kMiB);
    }
    EXPECT_TRUE(presenter.notices.empty()) << presenter.notices.size() << " notices, first: " << presenter.notices[0];
    for (const PortRowIds& row : kPortRows) EXPECT_EQ(text(row.floorBox), "") << "port box " << row.floorBox;
    EXPECT_TRUE(link().isOpen());

    // Four seconds without a byte, driven instead of waited for.
    for (int i = 0; i < InactivityCountdown::kRearmTicks; ++i) window()->timerTick();
    ASSERT_TRUE(link().countdown().expired());
    unit.startAnswering();
    // The port function went unanswered at Open; asked again, it tells the rows' table.
    click(C::PortFunctionQueryButton);
    ASSERT_TRUE(waitFor([&] { return window()->portFunctionKnown(); }));
    setThenQueryFloor(3, "321");
    EXPECT_EQ(presenter.notices.size(), 1u);
}

TEST_F(WindowFault, ALineThatTakesNoByteGivesUpTheRequestAndTheWindowGoesOn) {
    unit.startAnswering();
    openLink();
    setThenQueryFloor(3, "7");
    const std::size_t notices = presenter.notices.size();

    // Output suspended: the line takes no byte, like a peer that stopped reading with every buffer
    // on the way full. The write waits on the link's thread: the window handles its next event
    // while the write still waits (it gives up after 3 s), then says so.
    ASSERT_EQ(::tcflow(link().line()->waitHandle(), TCOOFF), 0);
    set(portRow(3).floorBox, "");
    click(portRow(3).query);
    std::size_t noticesWhileWaiting = 0;
    bool handled = false;
    QTimer::singleShot(0, window(), [&] {
        noticesWhileWaiting = presenter.notices.size();
        handled = true;
    });
    ASSERT_TRUE(waitFor([&] { return handled; }));
    EXPECT_EQ(noticesWhileWaiting, notices) << "the window waited for the write";
    settleLink(*window());
    EXPECT_TRUE(link().isOpen());
    ASSERT_EQ(presenter.notices.size(), notices + 1) << "a request the line did not take is reported";
    EXPECT_EQ(presenter.notices.back(), app->catalog()->lookup("IDD_MESSAGE30", 999));
    EXPECT_FALSE(presenter.notices.back().empty());
    EXPECT_EQ(text(C::StatusLine), app->catalog()->lookup("IDD_STATUS4", 999));

    ASSERT_EQ(::tcflow(link().line()->waitHandle(), TCOON), 0);
    setThenQueryFloor(3, "4567");
    click(C::CloseButton);
    EXPECT_FALSE(link().isOpen());
    EXPECT_EQ(text(C::StatusLine), shortText("IDD_STATUS3"));
}

// The descriptors this process holds once Qt's own pooled threads (drawing work, started and retired
// at times that depend on the machine's load, each with an event descriptor of its own) are
// joined: what is left is what the window holds.
std::size_t descriptorsAtRest() {
    QThreadPool::globalInstance()->waitForDone();
    return openDescriptors();
}

TEST_F(WindowFault, AThousandOpenAndCloseClicksLeaveNothingBehind) {
    // One cycle first: the first worker brings thread-local and sanitizer state of its own.
    openLink();
    click(C::CloseButton);
    settleLink(*window());
    QCoreApplication::processEvents();
    const std::size_t descriptors = descriptorsAtRest();
    const std::string descriptorsBefore = descriptorTargets();
    const std::size_t threadCount = threads();
    const std::size_t resident = residentBytes();
    for (int i = 0; i < 1000; ++i) {
        click(C::OpenButton);
        settleLink(*window());
        ASSERT_TRUE(link().isOpen()) << "cycle " << i << ": " << "cannot open " << link().lastOpenError().subject;
        click(C::CloseButton);
        ASSERT_FALSE(link().isOpen()) << "cycle " << i;
        if (i % 100 == 0) QCoreApplication::processEvents();
    }
    settleLink(*window());
    QCoreApplication::processEvents();
    // A descriptor closed on another thread after the last Close settles is waited for, not raced.
    eventually([&] { return descriptorsAtRest() == descriptors; });
    EXPECT_EQ(descriptorsAtRest(), descriptors) << "before:\n" << descriptorsBefore << "after:\n" << descriptorTargets();
    EXPECT_EQ(threads(), threadCount);
    if (kResidentMemoryTellsGrowth) {
        EXPECT_LT(residentBytes(), resident + 4 * kMiB);
    }
    EXPECT_EQ(text(C::StatusLine), shortText("IDD_STATUS3"));
    EXPECT_TRUE(presenter.notices.empty());
}

}  // namespace
}  // namespace liftdesk::test
