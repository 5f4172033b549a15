// The window never changes a unit by accident: what a technician reads is what Set and Set all
// write back, no stray Enter reaches Delete all, and the port in use is always named. The real
// window against the simulated unit over a pseudo-terminal.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include "app/application.h"
#include "tests/support/qt/pty_unit_fixture.h"
#include "tests/app/scripted_prompts.h"
#include "tests/support/child_process.h"
#include "tests/support/qt/window_test_support.h"
#include "ui/filled_text.h"
#include "window/port_rows.h"

namespace liftdesk::test {
namespace {

using C = ControlId;

// A unit whose every setting differs from the lists' start-up entries.
const char* const kNonDefaultUnit =
    "[Unit]\nCardPermission=2\nUnlockTime1=35\nUnlockTime2=120\nSystemType=2\nDockingMode=2\nElevatorCall=1\n"
    "PortFunction=2\n[Floors]\nPort3=123\nPort12=4567\n";

class Technician : public PtyUnitFixture {
protected:
    void start(std::vector<std::string> unitOptions = {}, NoticePresenter* notices = nullptr) {
        startUnit(std::move(unitOptions));
        app = startApp(notices ? *notices : presenter, &prompts, QStringLiteral("./unit"));
        pressOpen();
    }
    void startWithState(const char* state) {
        dir.write(QStringLiteral("unit-state.ini"), state);
        start({"--state", statePath()});
    }
    std::string statePath() const { return dir.path(QStringLiteral("unit-state.ini")).toStdString(); }
    void finishJob() {
        ASSERT_TRUE(waitFor([&] { return !window()->wholeUnitRunning(); }, std::chrono::seconds(60)));
    }
    // Shown and active, so that keys go where the focus is, as on a desktop.
    void showWindow() {
        window()->show();
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }
    // A person pressing Enter: the key goes to whatever has the focus now. The window is active
    // again once a dialog over it has closed, as a window manager makes it.
    void pressEnter() {
        if (!window()->isActiveWindow()) {
            window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        }
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key_Return);
    }

    ScriptedPrompts prompts;
};

TEST_F(Technician, NonDefaultSettingsReadThenSetAllWritesThemBackUnchanged) {
    startWithState(kNonDefaultUnit);
    const std::string before = readFile(statePath());
    click(C::QueryAllButton);
    finishJob();
    // Each list shows what its Query read, so each Set writes back what the unit holds.
    for (const SettingRow& row : kSettingRows)
        EXPECT_EQ(window()->valueOrigins()[settingIndex(row)], ValueOrigin::ReadFromUnit) << row.code;
    EXPECT_EQ(window()->list(C::DockingModeList)->currentIndex(), 2);
    EXPECT_EQ(window()->list(C::CardPermissionList)->currentIndex(), 1);
    EXPECT_EQ(text(C::UnlockTime1List), "35");
    EXPECT_EQ(text(C::UnlockTime2List), "120");

    // Nothing changed: Set all writes nothing. Writing every value shown is asked for on purpose.
    click(C::SetAllButton);
    ASSERT_TRUE(prompts.questions.empty());
    EXPECT_EQ(presenter.notices.back(), longText("IDD_WHOLE_NOTHING_CHANGED"));
    window()->setAll(true);
    ASSERT_EQ(prompts.questions.size(), 1u);
    const std::string& question = prompts.questions[0];
    // The question lists each setting and port with the value it will write, and leaves nothing out.
    EXPECT_NE(question.find(window()->list(C::DockingModeList)->itemText(2).toStdString()), std::string::npos)
        << question;
    EXPECT_NE(question.find("4567"), std::string::npos) << question;
    EXPECT_EQ(question.find(longText("IDD_WHOLE_LEFT_OUT")), std::string::npos) << question;
    finishJob();
    EXPECT_EQ(readFile(statePath()), before) << "Set all changed the unit";
}

TEST_F(Technician, SetAllLeavesListsAtTheirStartUpEntryOutAndSaysSo) {
    startWithState(kNonDefaultUnit);
    const std::string before = readFile(statePath());
    window()->setControlText(portRow(3).floorBox, "123");  // typed: the unit already holds it
    window()->setAll(true);  // every value shown
    ASSERT_EQ(prompts.questions.size(), 1u);
    const std::string& question = prompts.questions[0];
    EXPECT_NE(question.find(longText("IDD_WHOLE_LEFT_OUT")), std::string::npos) << question;
    // The floor typed and the port function the window asked at Open.
    EXPECT_NE(question.find(filledText(QString::fromStdString(longText("IDD_WHOLE_CONFIRM_SET")), {{"{count}", QStringLiteral("2")}}).toStdString()), std::string::npos)
        << question;
    finishJob();
    EXPECT_EQ(readFile(statePath()), before) << "start-up entries were written over the unit's values";

    // A value the technician chooses is written.
    window()->list(C::DockingModeList)->setCurrentIndex(1);
    click(C::SetAllButton);
    finishJob();
    EXPECT_NE(readFile(statePath()).find("DockingMode=1"), std::string::npos) << readFile(statePath());
}

TEST_F(Technician, AQueryPutsTheValueReadInTheListAndAnAcknowledgedSetShowsTheValueHeld) {
    startWithState(kNonDefaultUnit);
    click(C::ElevatorCallQueryButton);
    ASSERT_TRUE(waitFor([&] { return window()->list(C::ElevatorCallList)->currentIndex() == 1; }));
    EXPECT_EQ(text(C::ElevatorCallResultBox), window()->list(C::ElevatorCallList)->itemText(1).toStdString());

    // 17 s is stored as 15 s: the result box shows what the unit now holds.
    window()->list(C::UnlockTime1List)->setEditText(QStringLiteral("17"));
    click(C::UnlockTime1SetButton);
    ASSERT_TRUE(waitFor([&] { return text(C::UnlockTime1ResultBox) == "15"; })) << text(C::UnlockTime1ResultBox);
    window()->list(C::DockingModeList)->setCurrentIndex(3);
    click(C::DockingModeSetButton);
    EXPECT_TRUE(waitFor([&] {
        return text(C::DockingModeResultBox) == window()->list(C::DockingModeList)->itemText(3).toStdString();
    }));
}

TEST_F(Technician, EnterPressesAfterAJobNeverReachDeleteAll) {
    startWithState(kNonDefaultUnit);
    showWindow();
    window()->control(C::QueryAllButton)->setFocus();
    pressEnter();  // Query all
    ASSERT_TRUE(window()->wholeUnitRunning());
    finishJob();
    for (int press = 0; press < 3; ++press) {
        EXPECT_NE(window()->focusWidget(), window()->control(C::DeleteAllButton)) << "press " << press;
        pressEnter();
        finishJob();
    }
    EXPECT_TRUE(presenter.questions.empty()) << presenter.questions.front();
    EXPECT_NE(readFile(statePath()).find("Port3=123"), std::string::npos);
    EXPECT_EQ(window()->focusWidget(), window()->control(C::QueryAllButton));

    // Set all's question, answered no, gives the focus back to Set all.
    prompts.answer = false;
    window()->list(C::DockingModeList)->setCurrentIndex(1);  // a change to ask about
    window()->control(C::SetAllButton)->setFocus();
    pressEnter();
    EXPECT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(window()->focusWidget(), window()->control(C::SetAllButton));
    window()->hide();
}

TEST_F(Technician, DeleteAllNamesWhatItErasesAndThePortAndEmptiesTheBoxes) {
    startWithState(kNonDefaultUnit);
    window()->setControlText(portRow(3).floorBox, "123");
    click(C::DeleteAllButton);
    ASSERT_EQ(presenter.questions.size(), 1u);
    std::string expected = longText("IDD_ASK_DELETE_ALL");
    expected.replace(expected.find("{port}"), 6, "./unit");
    EXPECT_EQ(presenter.questions[0], expected);
    ASSERT_TRUE(waitFor([&] { return !presenter.notices.empty(); }));
    EXPECT_EQ(presenter.notices.back(), app->catalog()->lookup("IDD_MESSAGE29", 99));
    EXPECT_EQ(text(portRow(3).floorBox), "");
}

TEST_F(Technician, ThePortInUseIsNamedAndCannotChangeWhileTheLinkIsOpen) {
    startWithState(kNonDefaultUnit);
    EXPECT_EQ(text(C::StatusLine), "Connected to ./unit at 9600 bit/s.");
    EXPECT_FALSE(window()->control(C::PortBox)->isEnabled());
    EXPECT_FALSE(window()->control(C::BaudRateBox)->isEnabled());
    pickLanguage(*window(), QStringLiteral("Chinese"));
    EXPECT_EQ(text(C::StatusLine), "已连接到 ./unit，波特率 9600 bit/s。");
    pickLanguage(*window(), QString::fromUtf8("英语"));

    click(C::CloseButton);
    settleLink(*window());
    EXPECT_TRUE(window()->control(C::PortBox)->isEnabled());
    EXPECT_TRUE(window()->control(C::BaudRateBox)->isEnabled());

    click(C::OpenButton);
    settleLink(*window());
    ASSERT_TRUE(window()->link().isOpen());
    unit->stop(SIGKILL);
    ASSERT_TRUE(waitFor([&] { return !window()->link().isOpen(); }, std::chrono::seconds(30)));
    EXPECT_EQ(text(C::StatusLine), "Link lost: ./unit went away.");
    EXPECT_TRUE(window()->control(C::PortBox)->isEnabled());
}

TEST_F(Technician, EnterInThePortBoxOpensTheLink) {
    startUnit();
    app = startApp(presenter);
    window()->setControlText(C::PortBox, "./unit");
    showWindow();
    window()->control(C::PortBox)->setFocus();
    pressEnter();
    settleLink(*window());
    EXPECT_TRUE(window()->link().isOpen());
    // The box goes read-only with the link open; the focus waits on Query all, never on Close
    // (a second Enter would close the link) nor on Delete all.
    ASSERT_TRUE(waitFor([&] { return !window()->askingPortFunction(); }));
    EXPECT_EQ(QApplication::focusWidget(), window()->control(C::QueryAllButton));
    window()->hide();
}

TEST_F(Technician, EscapeDuringAJobCancelsItAndTheWindowStays) {
    dir.write(QStringLiteral("unit-state.ini"), kNonDefaultUnit);
    start({"--delay-ms", "200", "--state", statePath()});
    showWindow();
    click(C::QueryAllButton);
    ASSERT_TRUE(window()->wholeUnitRunning());
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_TRUE(window()->isVisible());
    finishJob();
    EXPECT_TRUE(window()->isVisible());
    ASSERT_FALSE(presenter.notices.empty());
    EXPECT_NE(presenter.notices.back().find(longText("IDD_WHOLE_CANCELLED").substr(0, 6)), std::string::npos)
        << presenter.notices.back();
    window()->hide();
}

// A silent unit: a single request is sent again as a whole-unit job would, then the status line
// says which request went unanswered (the port function, asked at Open, first); a write is said
// as unknown. The port buttons, the unit's table not known, refuse with a word.
TEST_F(Technician, ARequestWithoutAnAnswerEndsInAWord) {
    start({"--silent"});
    ASSERT_TRUE(waitFor([&] { return text(C::StatusLine) == "No answer from the unit to Query: 6. Port function."; },
                        std::chrono::seconds(30)))
        << text(C::StatusLine);
    click(portRow(3).query);
    ASSERT_EQ(presenter.notices.size(), 1u);
    EXPECT_EQ(presenter.notices[0], longText("IDD_PORT_FUNCTION_UNKNOWN"));
    pickLanguage(*window(), QStringLiteral("Chinese"));
    click(C::DockingModeSetButton);
    const std::string expected = "设备没有回应" + text(C::DockingModeSetButton) + "请求：" +
                                 window()->controlText(C::DockingModeGroup).trimmed().toStdString() + "。 " +
                                 longText("IDD_NOANSWER_UNKNOWN");
    EXPECT_TRUE(waitFor([&] { return text(C::StatusLine) == expected; }, std::chrono::seconds(30)))
        << text(C::StatusLine);
    EXPECT_EQ(presenter.notices.size(), 1u);
}

// A slow unit with a wait to match gets each request once: one answer, one notice, also after Set all.
TEST_F(Technician, ASlowUnitGivesOneNoticePerAnswer) {
    dir.write(QStringLiteral("setting.ini"), readFile(dir.settingsPath()) + "\n[Link]\nAnswerWaitMs=2500\n");
    start({"--delay-ms", "700"});
    // A query whose answer is known proves that the unit has answered everything sent before it.
    auto syncWithUnit = [&] {
        window()->setControlText(portRow(16).floorBox, "sync");
        click(portRow(16).query);
        ASSERT_TRUE(waitFor([&] { return text(portRow(16).floorBox) != "sync"; }, std::chrono::seconds(30)));
    };
    window()->setControlText(portRow(3).floorBox, "123");
    click(portRow(3).set);
    ASSERT_TRUE(waitFor([&] { return !presenter.notices.empty(); }, std::chrono::seconds(30)));
    syncWithUnit();
    EXPECT_EQ(presenter.notices.size(), 1u);

    for (int port = 1; port <= 4; ++port) window()->setControlText(portRow(port).floorBox, std::to_string(port));
    click(C::SetAllButton);
    finishJob();
    EXPECT_EQ(presenter.notices.size(), 2u);  // the report
    syncWithUnit();
    EXPECT_EQ(presenter.notices.size(), 2u) << presenter.notices.back();
}

// While a notice says the link was lost, the status line never says it is connected.
class StatusAtNotice : public RecordingPresenter {
public:
    void showNotice(const std::string& text) override {
        RecordingPresenter::showNotice(text);
        if (window) statusAtNotice.push_back(window->controlText(ControlId::StatusLine).toStdString());
    }
    MainWindow* window = nullptr;
    std::vector<std::string> statusAtNotice;
};

TEST_F(Technician, ALinkLostUnderAJobIsNeverShownAsConnected) {
    StatusAtNotice notices;
    start({"--delay-ms", "50"}, &notices);
    notices.window = window();
    click(C::QueryAllButton);
    ASSERT_TRUE(waitFor([&] { return window()->wholeUnitProgress() && window()->wholeUnitProgress()->value() >= 2; }));
    unit->stop(SIGKILL);
    finishJob();
    ASSERT_TRUE(waitFor([&] { return !window()->link().isOpen(); }, std::chrono::seconds(30)));
    ASSERT_EQ(notices.statusAtNotice.size(), notices.notices.size());
    const std::string lostReport = longText("IDD_WHOLE_LINELOST").substr(0, 20);
    for (std::size_t i = 0; i < notices.notices.size(); ++i) {
        if (notices.notices[i].find(lostReport) != std::string::npos) {
            EXPECT_EQ(notices.statusAtNotice[i], "Link lost: ./unit went away.") << notices.notices[i];
        }
    }
    EXPECT_EQ(text(C::StatusLine), "Link lost: ./unit went away.");
    app.reset();  // before the presenter it uses
}

// A new link takes its mode from its own unit's answer: the extension-number mode of another unit
// is not carried over.
TEST_F(Technician, ANewLinkDoesNotCarryTheExtensionModeOver) {
    startWithState("[Unit]\nPortFunction=4\n");
    ASSERT_TRUE(window()->extensionMode().load()) << "asked at Open";
    click(C::CloseButton);
    startUnit();  // another unit, at factory settings
    click(C::OpenButton);
    settleLink(*window());
    EXPECT_FALSE(window()->extensionMode().load());
    EXPECT_FALSE(window()->portFunctionKnown()) << "until this unit has answered";
    ASSERT_TRUE(waitFor([&] { return window()->portFunctionKnown(); }));
    EXPECT_FALSE(window()->extensionMode().load());
    EXPECT_FALSE(window()->control(portRow(1).idBox)->isEnabled());
}

}  // namespace
}  // namespace liftdesk::test
