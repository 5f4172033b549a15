// The window shows what the unit at the other end holds now: a value read belongs to the link it
// was read on, the window asks each unit its port function, Set all writes only what the
// technician changed, and an outcome whose answer never came is said as unknown. The real window
// against the simulated unit over a pseudo-terminal.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include "app/application.h"
#include "tests/app/scripted_prompts.h"
#include "tests/support/child_process.h"
#include "tests/support/qt/pty_unit_fixture.h"
#include "tests/support/qt/window_test_support.h"
#include "ui/whole_unit_dialogs.h"
#include "window/port_rows.h"

namespace liftdesk::test {
namespace {

using C = ControlId;

// Unit A: every setting away from the factory's, two floors.
const char* const kUnitA =
    "[Unit]\nCardPermission=2\nUnlockTime1=35\nUnlockTime2=120\nSystemType=2\nDockingMode=2\nElevatorCall=1\n"
    "PortFunction=2\n[Floors]\nPort3=123\nPort12=4567\n";
// A unit in extension-number setting.
const char* const kExtensionUnit = "[Unit]\nPortFunction=4\n[Extension]\nID3=,555\n";

class LinkReadings : public PtyUnitFixture {
protected:
    void startWindow() { app = startApp(presenter, &prompts, QString::fromStdString(kUnitLink)); }
    // The unit serves `state` (a file of its own, kept for reading back).
    void startUnitWith(const std::string& name, const char* state, std::vector<std::string> more = {}) {
        dir.write(QString::fromStdString(name), state);
        more.insert(more.begin(), {"--state", statePath(name)});
        startUnit(std::move(more));
    }
    std::string statePath(const std::string& name) const { return dir.path(QString::fromStdString(name)).toStdString(); }
    std::string finish() {
        EXPECT_TRUE(waitFor([&] { return !window()->wholeUnitRunning(); }, std::chrono::seconds(60)));
        return presenter.notices.empty() ? std::string() : presenter.notices.back();
    }
    void closeLink() {
        click(C::CloseButton);
        settleLink(*window());
        ASSERT_FALSE(link().isOpen());
    }
    // With the link open, the port function has been asked and read: its box alone is filled.
    void expectResultBoxesEmpty() {
        for (const SettingRow& row : kSettingRows) {
            if (link().isOpen() && row.valueList == C::PortFunctionList) continue;
            EXPECT_EQ(text(row.resultBox), "") << row.code;
            const auto* box = window()->controls().get<QLineEdit>(row.resultBox);
            EXPECT_EQ(box->placeholderText().toStdString(), longText("IDD_NOT_READ_ON_LINK"));
            EXPECT_EQ(box->accessibleDescription().toStdString(), longText("IDD_NOT_READ_ON_LINK"));
        }
    }
    // Set all, answered no: the question it asked, or "" when it asked none (a notice instead).
    std::string setAllQuestion() {
        prompts.answer = false;
        const std::size_t before = prompts.questions.size();
        click(C::SetAllButton);
        prompts.answer = true;
        return prompts.questions.size() > before ? prompts.questions.back() : std::string();
    }

    // A person pressing a key: it goes to whatever has the focus, the window active as a window
    // manager keeps it.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        if (!window()->isActiveWindow()) {
            window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        }
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }

    ScriptedPrompts prompts;
};

// Read unit A, Close, Open unit B at factory settings: nothing of A is shown as read, and Set all
// offers none of A's values to B.
TEST_F(LinkReadings, AThenBWithOtherSettingsShowsNothingOfAAndSetAllOffersNothing) {
    startUnitWith("a.ini", kUnitA);
    startWindow();
    pressOpen();
    click(C::QueryAllButton);
    finish();
    ASSERT_EQ(window()->list(C::DockingModeList)->currentIndex(), 2);
    ASSERT_EQ(text(portRow(12).floorBox), "4567");
    closeLink();
    expectResultBoxesEmpty();
    EXPECT_EQ(text(portRow(12).floorBox), "") << "a floor read on the closed link";
    EXPECT_EQ(window()->markerOf(C::DockingModeList).toStdString(), longText("IDD_MARK_STALE"));

    startUnitWith("b.ini", "");
    const std::string before = readFile(statePath("b.ini"));
    pressOpen();
    expectResultBoxesEmpty();
    EXPECT_EQ(text(C::PortFunctionResultBox), window()->list(C::PortFunctionList)->itemText(0).toStdString())
        << "asked at Open";
    for (const SettingRow& row : kSettingRows) {
        if (row.valueList != C::PortFunctionList) {
            EXPECT_NE(window()->valueOrigins()[settingIndex(row)], ValueOrigin::ReadFromUnit) << row.code;
        }
    }
    EXPECT_EQ(setAllQuestion(), "");
    EXPECT_EQ(presenter.notices.back(), longText("IDD_WHOLE_NOTHING_CHANGED"));
    // Writing everything shown leaves out what was read on A's link, too.
    window()->setAll(true);
    EXPECT_TRUE(prompts.questions.empty() || prompts.questions.back().find("4567") == std::string::npos);
    finish();
    EXPECT_EQ(readFile(statePath("b.ini")), before) << "A's settings reached B";
}

// The same unit, changed between two links: the second link shows nothing of the first as read,
// and Set all after the reopening writes nothing back over the change.
TEST_F(LinkReadings, TheSameUnitChangedBetweenTwoLinksIsNotOverwritten) {
    startUnitWith("u.ini", kUnitA);
    startWindow();
    pressOpen();
    click(C::QueryAllButton);
    finish();
    closeLink();
    std::string changed = readFile(statePath("u.ini"));
    changed.replace(changed.find("DockingMode=2"), 13, "DockingMode=3");
    dir.write(QStringLiteral("u.ini"), changed);
    startUnit({"--state", statePath("u.ini")});
    pressOpen();
    expectResultBoxesEmpty();
    EXPECT_EQ(setAllQuestion(), "");
    finish();
    EXPECT_NE(readFile(statePath("u.ini")).find("DockingMode=3"), std::string::npos) << readFile(statePath("u.ini"));
    // A value read again belongs to this link and is shown as read.
    click(C::DockingModeQueryButton);
    ASSERT_TRUE(waitFor([&] { return window()->list(C::DockingModeList)->currentIndex() == 3; }));
    EXPECT_EQ(window()->markerOf(C::DockingModeList), QString());
}

// A unit in extension-number setting, reopened: the window asks it at Open and its port rows
// write the extension table; a floor without an ID is refused before Set all's question.
TEST_F(LinkReadings, AUnitInExtensionNumberSettingReopenedKeepsItsTable) {
    startUnitWith("x.ini", kExtensionUnit);
    startWindow();
    pressOpen();
    EXPECT_TRUE(window()->portFunctionKnown());
    EXPECT_TRUE(window()->extensionMode().load());
    closeLink();
    pressOpen();
    ASSERT_TRUE(window()->extensionMode().load()) << "the unit's own answer, asked at Open";
    EXPECT_TRUE(window()->control(portRow(2).idBox)->isEnabled());

    // A port's own Set writes the extension table.
    set(portRow(2).idBox, "3");
    set(portRow(2).floorBox, "888");
    click(portRow(2).set);
    ASSERT_TRUE(waitFor([&] { return readFile(statePath("x.ini")).find("ID3=,888") != std::string::npos; }))
        << readFile(statePath("x.ini"));
    EXPECT_EQ(readFile(statePath("x.ini")).find("Port2=888"), std::string::npos) << "the floor table was written";
    EXPECT_TRUE(waitFor([&] { return window()->markerOf(portRow(2).floorBox).isEmpty(); })) << "the unit holds it now";

    // Set all names the ID of each floor; a floor typed without an ID is refused before asking.
    set(portRow(2).floorBox, "889");
    const std::string question = setAllQuestion();
    EXPECT_NE(question.find("ID 3, port 2 \u2192 889"), std::string::npos) << question;
    set(portRow(4).floorBox, "12");
    EXPECT_EQ(setAllQuestion(), "");
    EXPECT_EQ(presenter.notices.back().rfind(longText("IDD_WHOLE_REFUSED_FIRST"), 0), 0u) << presenter.notices.back();
    EXPECT_NE(presenter.notices.back().find(longText("IDD_MESSAGE26")), std::string::npos) << presenter.notices.back();
}

// A unit that takes requests but never answers: the port buttons do not guess a table, and what
// Set all sent is said as unknown, in each language's own words.
TEST_F(LinkReadings, ASilentUnitUnderSetAllIsSaidAsUnknownNeverAsNothingDone) {
    dir.write(QStringLiteral("setting.ini"), readFile(dir.settingsPath()) + "\n[Link]\nAnswerWaitMs=300\n");
    startUnitWith("s.ini", "", {"--silent"});
    startWindow();
    pressOpen();
    EXPECT_FALSE(window()->portFunctionKnown());
    click(portRow(3).query);
    ASSERT_FALSE(presenter.notices.empty());
    EXPECT_EQ(presenter.notices.back(), longText("IDD_PORT_FUNCTION_UNKNOWN"));

    for (const char* language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        if (std::string(language) == "Chinese") pickLanguage(*window(), QStringLiteral("Chinese"));
        select(C::DockingModeList, 1);
        EXPECT_EQ(window()->markerOf(C::DockingModeList).toStdString(), longText("IDD_MARK_CHANGED"));
        click(C::SetAllButton);
        const std::string report = finish();
        EXPECT_EQ(report.rfind(longText("IDD_WHOLE_NOANSWER_FIRST_WRITE"), 0), 0u) << report;
        EXPECT_EQ(report.find("nothing was done"), std::string::npos) << report;
        EXPECT_EQ(report.find("set docking"), std::string::npos) << report;
        const std::string option = window()->list(C::DockingModeList)->itemText(1).toStdString();
        EXPECT_NE(report.find(option), std::string::npos) << report;
        // Not acknowledged: still a change of the technician's.
        EXPECT_EQ(window()->markerOf(C::DockingModeList).toStdString(), longText("IDD_MARK_CHANGED"));
    }
    EXPECT_NE(readFile(statePath("s.ini")).find("DockingMode=1"), std::string::npos) << "the unit took it";
}

// After Write file into unit the boxes show what the read-back found: Set all then has nothing to
// write, and nothing on the screen contradicts the unit.
TEST_F(LinkReadings, WriteFileThenSetAllWritesNothing) {
    startUnitWith("w.ini", kUnitA);
    startWindow();
    pressOpen();
    click(C::QueryAllButton);
    finish();
    prompts.file = dir.path(QStringLiteral("p.ini")).toStdString();
    dir.write(QStringLiteral("p.ini"), "[settings]\ndocking=disabled\nunlock1=17\n[floors]\nport3=77\n");
    window()->writeFileIntoUnit();
    finish();
    EXPECT_EQ(window()->list(C::DockingModeList)->currentIndex(), 0);
    EXPECT_EQ(text(C::DockingModeResultBox), window()->list(C::DockingModeList)->itemText(0).toStdString());
    EXPECT_EQ(text(C::UnlockTime1List), "15") << "as the unit stores it";
    EXPECT_EQ(text(portRow(3).floorBox), "77");
    const std::string after = readFile(statePath("w.ini"));
    EXPECT_EQ(setAllQuestion(), "");
    finish();
    EXPECT_EQ(readFile(statePath("w.ini")), after);
}

// Escape and the close box ask while a link is open or values are typed and not yet set; Cancel
// keeps the window. With nothing open and nothing typed the window closes without a question.
TEST_F(LinkReadings, EscapeAsksBeforeThrowingWorkAway) {
    startUnitWith("e.ini", "");
    startWindow();
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    pressOpen();
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_TRUE(window()->isVisible());
    ASSERT_EQ(prompts.closeQuestions.size(), 1u);
    EXPECT_NE(prompts.closeQuestions[0].find("./unit"), std::string::npos) << prompts.closeQuestions[0];
    window()->close();
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(prompts.closeQuestions.size(), 2u);

    closeLink();
    set(portRow(5).floorBox, "5");  // typed, not set
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_TRUE(window()->isVisible());
    ASSERT_EQ(prompts.closeQuestions.size(), 3u);
    EXPECT_EQ(prompts.closeQuestions[2], longText("IDD_ASK_CLOSE_TYPED"));

    set(portRow(5).floorBox, "");
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_FALSE(window()->isVisible());
    EXPECT_EQ(prompts.closeQuestions.size(), 3u);
}

// Enter in the port box opens the link; the focus then waits on Query all, so a second Enter
// reads the unit instead of closing the link.
TEST_F(LinkReadings, ASecondEnterAfterOpenDoesNotCloseTheLink) {
    startUnitWith("k.ini", kUnitA);
    startWindow();
    window()->show();
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    window()->control(C::PortBox)->setFocus();
    press(Qt::Key_Return);
    settleLink(*window());
    ASSERT_TRUE(waitFor([&] { return link().isOpen() && !window()->askingPortFunction(); }));
    EXPECT_EQ(QApplication::focusWidget(), window()->control(C::QueryAllButton));
    press(Qt::Key_Return);
    finish();
    EXPECT_TRUE(link().isOpen());
    EXPECT_EQ(text(C::DockingModeResultBox), window()->list(C::DockingModeList)->itemText(2).toStdString());
    // The mnemonic closes it on purpose.
    // Alt and a letter for Open, Close, Query all, Set all, the port box and the speed box, the
    // same in both languages: English marks the letter in the label, Chinese labels carry none
    // and the window binds the key itself.
    const std::pair<ControlId, const char*> keys[] = {{C::OpenButton, "Alt+O"}, {C::CloseButton, "Alt+C"},
                                                      {C::QueryAllButton, "Alt+Q"}, {C::SetAllButton, "Alt+S"}};
    // Closed while the focus is on Query all: it goes back to the port box, never on to Delete all.
    window()->control(C::QueryAllButton)->setFocus();
    closeLink();
    EXPECT_NE(window()->focusWidget(), window()->control(C::DeleteAllButton));
    EXPECT_TRUE(window()->focusWidget() == window()->control(C::PortBox) ||
                window()->focusWidget() == window()->list(C::PortBox)->lineEdit());
    for (const char* language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        if (std::string(language) == "Chinese") pickLanguage(*window(), QStringLiteral("Chinese"));
        for (const auto& [button, key] : keys)
            EXPECT_EQ(window()->controls().get<QPushButton>(button)->shortcut(), QKeySequence(QString::fromLatin1(key)));
        const bool english = std::string(language) == "English";
        EXPECT_EQ(english, text(C::PortCaption).find('&') != std::string::npos);
        QList<QShortcut*> own;
        for (QShortcut* shortcut : window()->findChildren<QShortcut*>())
            if (shortcut->isEnabled()) own << shortcut;
        ASSERT_EQ(own.size(), english ? 0 : 2);
        for (QShortcut* shortcut : own) {
            emit shortcut->activated();
            const QWidget* focus = window()->focusWidget();
            const bool onBox = focus == window()->list(C::PortBox)->lineEdit() || focus == window()->control(C::PortBox) ||
                               focus == window()->list(C::BaudRateBox)->lineEdit() || focus == window()->control(C::BaudRateBox);
            EXPECT_TRUE(onBox) << shortcut->key().toString().toStdString();
        }
    }
    window()->hide();
}

// What a screen reader and the keyboard meet: the status line says what is under way and is heard
// (its accessible name follows it), the edit fields inside lists are named, and after a link is
// lost the focus is back in the port box, never on Delete all.
TEST_F(LinkReadings, TheStatusLineIsHeardAndALostLinkLeavesTheFocusInThePortBox) {
    dir.write(QStringLiteral("setting.ini"), readFile(dir.settingsPath()) + "\n[Link]\nAnswerWaitMs=5000\n");
    startUnitWith("f.ini", kUnitA, {"--delay-ms", "400"});
    startWindow();
    window()->show();
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    click(C::OpenButton);
    EXPECT_EQ(text(C::StatusLine).rfind("Opening ./unit", 0), 0u) << text(C::StatusLine);
    settleLink(*window());
    ASSERT_TRUE(waitFor([&] { return !window()->askingPortFunction(); }));
    click(C::DockingModeQueryButton);
    const std::string waiting = longText("IDD_STATUS_WAITING");
    EXPECT_EQ(text(C::StatusLine).rfind(waiting.substr(0, waiting.find('{')), 0), 0u) << text(C::StatusLine);
    EXPECT_EQ(window()->control(C::StatusLine)->accessibleName(), window()->controlText(C::StatusLine));
    ASSERT_TRUE(waitFor([&] { return !window()->awaitingAnswer(); }));
    EXPECT_EQ(text(C::StatusLine), "Connected to ./unit at 9600 bit/s.");
    EXPECT_EQ(window()->control(C::StatusLine)->accessibleName(), window()->controlText(C::StatusLine));
    EXPECT_FALSE(window()->list(C::UnlockTime1List)->lineEdit()->accessibleName().isEmpty());
    for (const SettingRow& row : kSettingRows)
        EXPECT_TRUE(window()->controls().get<QLineEdit>(row.resultBox)->isReadOnly()) << row.code;

    window()->control(C::QueryAllButton)->setFocus();
    unit->stop(SIGKILL);
    ASSERT_TRUE(waitFor([&] { return !link().isOpen(); }, std::chrono::seconds(30)));
    QWidget* focus = window()->focusWidget();
    EXPECT_NE(focus, window()->control(C::DeleteAllButton));
    EXPECT_TRUE(focus == window()->control(C::PortBox) || focus == window()->list(C::PortBox)->lineEdit());
    window()->hide();
}

// Compare unit with file reads the unit and shows what differs, writing nothing.
TEST_F(LinkReadings, CompareUnitWithFileShowsTheDifferencesAndWritesNothing) {
    startUnitWith("c.ini", kUnitA);
    startWindow();
    pressOpen();
    const std::string before = readFile(statePath("c.ini"));
    prompts.file = dir.path(QStringLiteral("p.ini")).toStdString();
    dir.write(QStringLiteral("p.ini"), "[settings]\ndocking=disabled\nsystem=digital\n[floors]\nport3=123\nport4=9\n");
    window()->compareUnitWithFile();
    finish();
    ASSERT_EQ(prompts.differences.size(), 2u);
    EXPECT_EQ(prompts.differences[0].what, window()->differenceRowName("settings", "docking").toStdString());
    EXPECT_EQ(prompts.differences[0].fileValue, "disabled");
    EXPECT_EQ(prompts.differences[0].unitValue, "analog-dry-contact");
    EXPECT_EQ(prompts.differences[1].what, window()->differenceRowName("floors", "port4").toStdString());
    EXPECT_EQ(prompts.differences[1].unitValue, "");
    EXPECT_TRUE(prompts.writeQuestions.empty());
    EXPECT_EQ(readFile(statePath("c.ini")), before);

    // The same file against a unit that holds it: said in a notice.
    dir.write(QStringLiteral("p.ini"), "[settings]\nsystem=digital\n[floors]\nport3=123\n");
    prompts.differences.clear();
    window()->compareUnitWithFile();
    const std::string same = finish();
    EXPECT_TRUE(prompts.differences.empty());
    EXPECT_NE(same.find("p.ini"), std::string::npos) << same;
}

// The differences table leaves the dialog as CSV (quoted where it must be) or tab-separated text.
TEST(DifferencesTable, IsWrittenAsCsvOrAsTabSeparatedText) {
    const std::vector<std::string> columns{"What", "File", "Unit"};
    const std::vector<DifferenceRow> rows{{"Port 3 floor", "12", ""}, {"Docking, mode", "say \"x\"", "a\nb"}};
    EXPECT_EQ(differencesTable(columns, rows, ','),
              "What,File,Unit\r\nPort 3 floor,12,\r\n\"Docking, mode\",\"say \"\"x\"\"\",\"a\nb\"\r\n");
    EXPECT_EQ(differencesTable(columns, rows, '\t'), "What\tFile\tUnit\nPort 3 floor\t12\t\nDocking, mode\tsay \"x\"\ta\nb\n");
}

}  // namespace
}  // namespace liftdesk::test
