// The main window's controls, their starting state and the window operations.
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <map>
#include <set>

#include "window/port_rows.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/dialog_units.h"
#include "ui/main_layout.h"

namespace liftdesk::test {
namespace {

using C = ControlId;

// Checks the main window from its construction to its reactions: which controls exist, of what
// kind, in what order, with which names, texts and sizes, and how they answer keys, clicks and the
// window's own operations. expectedControls() gives a list of ids and kinds that hasKind()
// compares with the real Qt widgets. Most tests use the MainWindowControls fixture, which adds the
// shipped languages before opening the window. User messages land in the recording presenter, so a
// test can count them instead of meeting a dialog. One further fixture opens the window without
// the shipped languages.
enum class Kind { Group, Label, Box, MultiLine, List, EditableList, Button };

// Every control of the window and its kind, written down from the control table, independently of
// the layout table the window is built from.
std::map<ControlId, Kind> expectedControls() {
    std::map<ControlId, Kind> c;
    for (ControlId id :
         {C::SerialPortGroup, C::PortsGroup, C::DockingModeGroup, C::SystemTypeGroup, C::CardPermissionGroup,
          C::UnlockTime2Group, C::ElevatorCallGroup, C::PortFunctionGroup, C::NotesGroup, C::MonitorGroup})
        c[id] = Kind::Group;
    for (ControlId id : {C::PortCaption, C::BaudRateCaption, C::StatusLine, C::FloorHeader, C::IdHeader, C::Note1,
                         C::Note2, C::Note3, C::Note4, C::Note5, C::Note6, C::LanguageCaption})
        c[id] = Kind::Label;
    for (ControlId id :
         {C::DockingModeResultBox, C::SystemTypeResultBox, C::CardPermissionResultBox, C::UnlockTime1ResultBox,
          C::UnlockTime2ResultBox, C::ElevatorCallResultBox, C::PortFunctionResultBox, C::MonitorTextLog})
        c[id] = Kind::Box;
    for (ControlId id : {C::MonitorSendBox, C::MonitorHexLog}) c[id] = Kind::MultiLine;
    for (ControlId id :
         {C::DockingModeList, C::SystemTypeList, C::CardPermissionList, C::ElevatorCallList, C::PortFunctionList})
        c[id] = Kind::List;
    for (ControlId id : {C::PortBox, C::BaudRateBox, C::UnlockTime1List, C::UnlockTime2List, C::LanguageList})
        c[id] = Kind::EditableList;
    for (ControlId id : {C::QueryAllButton, C::SetAllButton, C::DeleteAllButton, C::ClearPortBoxesButton,
                         C::OpenButton, C::CloseButton, C::DockingModeQueryButton, C::DockingModeSetButton,
                         C::SystemTypeQueryButton, C::SystemTypeSetButton, C::CardPermissionQueryButton,
                         C::CardPermissionSetButton, C::UnlockTime1QueryButton, C::UnlockTime1SetButton,
                         C::UnlockTime2QueryButton, C::UnlockTime2SetButton, C::ElevatorCallQueryButton,
                         C::ElevatorCallSetButton, C::PortFunctionQueryButton, C::PortFunctionSetButton,
                         C::MonitorSendButton, C::MonitorClearButton})
        c[id] = Kind::Button;
    // Each port row adds six controls: a label, two boxes and three buttons.
    for (const PortRowIds& row : kPortRows) {
        c[row.label] = Kind::Label;
        c[row.floorBox] = Kind::Box;
        c[row.idBox] = Kind::Box;
        c[row.query] = c[row.set] = c[row.del] = Kind::Button;
    }
    return c;
}

// The casts also accept subclasses, so the window may use its own widget types derived from these.
// The two list kinds share QComboBox and differ only in whether the text can be edited.
bool hasKind(const QWidget* w, Kind kind) {
    switch (kind) {
    case Kind::Group: return qobject_cast<const QGroupBox*>(w) != nullptr;
    case Kind::Label: return qobject_cast<const QLabel*>(w) != nullptr;
    case Kind::Box: return qobject_cast<const QLineEdit*>(w) != nullptr;
    case Kind::MultiLine: return qobject_cast<const QPlainTextEdit*>(w) != nullptr;
    case Kind::List: return qobject_cast<const QComboBox*>(w) && !qobject_cast<const QComboBox*>(w)->isEditable();
    case Kind::EditableList:
        return qobject_cast<const QComboBox*>(w) && qobject_cast<const QComboBox*>(w)->isEditable();
    case Kind::Button: return qobject_cast<const QPushButton*>(w) != nullptr;
    }
    // Reached only by a value outside the enum, since each kind returns above.
    return false;
}

QStringList entries(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out.append(list->itemText(i));
    return out;
}

class MainWindowControls : public MainWindowTest {
protected:
    void SetUp() override {
        dir.addShippedLanguages();
        open();
    }
};

TEST_F(MainWindowControls, EveryControlExistsOnceWithItsKindAndIsFoundById) {
    const auto expected = expectedControls();
    for (const auto& [id, kind] : expected) {
        SCOPED_TRACE(id);
        QWidget* control = window->control(id);
        // Stops the test here on a missing control, because the checks below use the pointer.
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(hasKind(control, kind));
        // control() hands back a single widget, so a second one with the same id would show up
        // only in findAll().
        EXPECT_EQ(window->controls().findAll(id).size(), 1);
        const QString name = QString::fromLatin1(mainWindowControlName(id));
        EXPECT_EQ(control->objectName(), name);
        EXPECT_EQ(control->property("controlId").toInt(), keyNumber(id));
        // Looking the control up by its name must lead back to the same widget, so the name has to
        // work as a key as well as the id.
        EXPECT_EQ(window->findChild<QWidget*>(name), control);
    }
    // Four labels without an id of their own ("s"), and nothing else.
    const auto& ids = window->controls().ids();
    // These labels share one id, so the map of expected controls can't hold them and they are
    // counted apart.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), C::Unnumbered), 4);
    // Each expected id was found exactly once above, so a matching total rules out extra controls.
    EXPECT_EQ(ids.size(), expected.size() + 4);
    for (QWidget* s : window->controls().findAll(C::Unnumbered)) EXPECT_TRUE(hasKind(s, Kind::Label));
}

TEST_F(MainWindowControls, ObjectNamesSayWhatEachControlIsAndAreUnique) {
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("portBox")), window->control(C::PortBox));
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("openButton")), window->control(C::OpenButton));
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("port16FloorBox")), window->control(portRow(16).floorBox));
    // Labels sharing an id are told apart by a count, in window order.
    QStringList secondsUnits;
    for (QWidget* s : window->controls().findAll(C::Unnumbered)) secondsUnits << s->objectName();
    // The first label keeps the plain name and the count starts at 2 with the second.
    EXPECT_EQ(secondsUnits, (QStringList{QStringLiteral("secondsUnit"), QStringLiteral("secondsUnit2"),
                                         QStringLiteral("secondsUnit3"), QStringLiteral("secondsUnit4")}));
    std::set<QString> names;
    for (QWidget* control : window->controls().controls()) {
        EXPECT_FALSE(control->objectName().isEmpty()) << ControlMap::idOf(control);
        // insert() reports false in .second when the name is already in the set, which is how a
        // duplicate is caught.
        EXPECT_TRUE(names.insert(control->objectName()).second) << control->objectName().toStdString();
    }
}

TEST_F(MainWindowControls, ChildrenAreListedInWindowOrder) {
    const auto& ids = window->controls().ids();
    // Gives the index of the first control with this id, or the length of the list if the id is
    // absent.
    auto position = [&](ControlId id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
    // Link bar, then the port rows in port order, then the settings groups, the language list, the monitor.
    EXPECT_EQ(ids.front(), C::SerialPortGroup);
    EXPECT_LT(position(C::StatusLine), position(C::PortsGroup));
    // Stops one port early because each step looks at port + 1. Comparing the last control of one
    // row with the first of the next puts the rows in port order.
    for (int port = 1; port < kPortCount; ++port)
        EXPECT_LT(position(portRow(port).del), position(portRow(port + 1).label));
    EXPECT_LT(position(portRow(16).del), position(C::DockingModeGroup));
    EXPECT_LT(position(C::UnlockTime1ResultBox), position(C::UnlockTime1QueryButton));  // result, then "s", then query
    EXPECT_EQ(ids.back(), C::MonitorClearButton);
}

TEST_F(MainWindowControls, StartsWithTheDefaultTextsAndEntries) {
#ifdef _WIN32
    EXPECT_EQ(text(C::PortBox), "com1");
    EXPECT_EQ(entries(get<QComboBox>(C::PortBox)).mid(0, 5),
              (QStringList{QStringLiteral("com1"), QStringLiteral("com2"), QStringLiteral("com3"),
                           QStringLiteral("com4"), QStringLiteral("com5")}));
#else
    // No Windows names where the system has none: the box waits for the first system port.
    EXPECT_EQ(text(C::PortBox), "");
    EXPECT_FALSE(entries(get<QComboBox>(C::PortBox)).contains(QStringLiteral("com1")));
#endif
    // The rate shown is the third entry of the list, not the first, so it has to be set apart from
    // filling the list.
    EXPECT_EQ(text(C::BaudRateBox), "9600");
    // In the order of their numbers, without an empty entry.
    EXPECT_EQ(entries(get<QComboBox>(C::BaudRateBox)),
              (QStringList{QStringLiteral("1200"), QStringLiteral("4800"), QStringLiteral("9600"),
                           QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("115200")}));
    EXPECT_EQ(text(C::UnlockTime1List), "60");
    // Only the number of entries is checked here; the first and last values of the unlock time
    // lists are checked with the built-in entries.
    EXPECT_EQ(get<QComboBox>(C::UnlockTime1List)->count(), 10);
    EXPECT_EQ(text(C::UnlockTime2List), "60");
    EXPECT_EQ(get<QComboBox>(C::UnlockTime2List)->count(), 6);
    EXPECT_EQ(text(C::StatusLine), "");  // nothing has happened to the link yet
    // Every settings list starts on its first entry.
    for (ControlId id :
         {C::CardPermissionList, C::SystemTypeList, C::DockingModeList, C::ElevatorCallList, C::PortFunctionList})
        EXPECT_EQ(get<QComboBox>(id)->currentIndex(), 0) << id;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Liftdesk"));
}

TEST_F(MainWindowControls, BuiltInListEntriesFixHowManyOptionsEachListHas) {
    // These are the entries built into the layout, before a language file or the system's ports
    // add to them. The language list therefore counts 1 here, though it shows two languages once
    // the shipped ones are loaded. A control that isn't a list, such as the result box, must give
    // an empty list.
    const std::pair<ControlId, int> counts[] = {
#ifdef _WIN32
        {C::PortBox, 5},
#else
        {C::PortBox, 0},  // com names only on Windows
#endif
        {C::BaudRateBox, 6},     {C::UnlockTime1List, 10},
        {C::UnlockTime2List, 6}, {C::CardPermissionList, 2},  {C::SystemTypeList, 2},
        {C::DockingModeList, 4}, {C::ElevatorCallList, 3},    {C::PortFunctionList, 4},
        {C::LanguageList, 1},    {C::DockingModeResultBox, 0}};
    for (const auto& [id, count] : counts) EXPECT_EQ(initialListEntries(id).size(), count) << id;
    EXPECT_EQ(initialListEntries(C::UnlockTime1List).front(), QStringLiteral("15"));
    EXPECT_EQ(initialListEntries(C::UnlockTime2List).back(), QStringLiteral("210"));
}

TEST_F(MainWindowControls, FloorAndIdBoxesTakeDigitsOnlyAndIdBoxesStartDisabled) {
    for (const PortRowIds& row : kPortRows) {
        EXPECT_TRUE(window->control(row.floorBox)->isEnabled());
        // The id boxes start disabled because the id column is off until setIdColumn(true).
        EXPECT_FALSE(window->control(row.idBox)->isEnabled());
    }
    auto* floor = get<QLineEdit>(portRow(3).floorBox);
    // Seven keys are sent and the letter, the dash and the space must be dropped one by one,
    // leaving "1234". Typing is used because setting the text from code would bypass an input
    // validator.
    QTest::keyClicks(floor, QStringLiteral("1a2-3 4"));
    EXPECT_EQ(floor->text(), QStringLiteral("1234"));
    // A disabled box takes no typing, so the column has to be switched on before the id box can be
    // tried.
    window->setIdColumn(true);
    auto* id = get<QLineEdit>(portRow(3).idBox);
    QTest::keyClicks(id, QStringLiteral("x1y6"));
    EXPECT_EQ(id->text(), QStringLiteral("16"));
    // A result box shows the unit's answers: it is read, not typed into.
    auto* result = get<QLineEdit>(C::DockingModeResultBox);
    // Even the digit must be refused here: the box is read-only, not merely limited to certain
    // characters.
    QTest::keyClicks(result, QStringLiteral("a1"));
    EXPECT_EQ(result->text(), QString());
    EXPECT_TRUE(result->isReadOnly());
}

TEST_F(MainWindowControls, MonitorExistsHiddenAndDisabledAndTwoButtonsAreInert) {
    for (ControlId id : {C::MonitorGroup, C::MonitorTextLog, C::MonitorSendBox, C::MonitorHexLog, C::MonitorSendButton,
                         C::MonitorClearButton}) {
        // isHidden() asks whether the control itself was hidden, so the answer doesn't depend on
        // the window, which this test never shows.
        EXPECT_TRUE(window->control(id)->isHidden()) << id;
        EXPECT_FALSE(window->control(id)->isEnabled()) << id;
    }
    for (ControlId id : {C::QueryAllButton, C::SetAllButton}) {
        EXPECT_FALSE(window->control(id)->isHidden()) << id;
        EXPECT_FALSE(window->control(id)->isEnabled()) << id;
        // Calling the handler directly goes round the disabled state, so the handler itself must
        // do nothing for these two buttons.
        window->buttonClicked(id);
    }
    EXPECT_TRUE(presenter.notices.empty());
}

TEST_F(MainWindowControls, HasAFixedSizeInDialogUnitsOfItsFontAndNoMaximiseBox) {
    // Dialog units scale with the font, so expected sizes are computed from the window's own font
    // and not written in pixels.
    const DialogUnits du(window->font());
    // The page of controls, and above it the menu bar of the file items.
    EXPECT_EQ(window->page()->size(), QSize(du.x(549), du.y(366)));
    const auto* menuBar = window->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    // The menu bar adds its height on top of the page. The width stays that of the page.
    EXPECT_EQ(window->size(), window->page()->size() + QSize(0, menuBar->sizeHint().height()));
    // Equal minimum and maximum sizes are what stop the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Groups sit where the layout puts them.
    EXPECT_EQ(window->control(C::SerialPortGroup)->geometry(), du.rect(7, 7, 533, 30));
    EXPECT_EQ(window->control(C::PortsGroup)->geometry(), du.rect(7, 43, 196, 316));
    EXPECT_EQ(window->control(C::NotesGroup)->geometry(), du.rect(212, 263, 328, 96));
    // The first and last port rows are sampled: the left edge of a button in row 1 and the top of
    // a box in row 16.
    EXPECT_EQ(window->control(portRow(1).query)->geometry().left(), du.x(117));
    EXPECT_EQ(window->control(portRow(16).floorBox)->geometry().top(), du.y(320));
}

TEST_F(MainWindowControls, EnterPressesOnlyTheFocusedButtonAndEscapeClosesTheWindow) {
    // Shows the dialog without blocking, so the test can send keys and read result() afterwards.
    window->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // A Qt dialog normally passes Enter on to a default button, which here could send a command to
    // the unit while someone is typing. The sample covers a floor box, a read-only box, an
    // editable list and a plain list.
    for (ControlId id : {portRow(1).floorBox, C::DockingModeResultBox, C::BaudRateBox, C::DockingModeList}) {
        window->control(id)->setFocus();
        // Key_Enter is the keypad key and Key_Return the main one; both are sent because Qt
        // reports them separately.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(presenter.notices.empty()) << "Enter in a box or list pressed a button";
    QWidget* query = window->control(portRow(1).query);
    query->setFocus();
    QTest::keyClick(query, Qt::Key_Return);
    // With the link closed, each press of a button adds one notice, so the count tells how often a
    // button was pressed: 1, then 2, then 3 after Delete all.
    EXPECT_EQ(presenter.notices.size(), 1u) << "Enter on the Query button presses it (the link is closed)";
    QTest::keyClick(query, Qt::Key_Enter);
    EXPECT_EQ(presenter.notices.size(), 2u);
    window->control(C::DeleteAllButton)->setFocus();
    QTest::keyClick(window->control(C::DeleteAllButton), Qt::Key_Return);
    // With the link closed there is nothing to erase: Delete all says so instead of asking.
    EXPECT_TRUE(presenter.questions.empty());
    ASSERT_EQ(presenter.notices.size(), 3u) << "Enter on Delete all presses it";
    EXPECT_EQ(presenter.notices.back(), catalog->lookup("IDD_MESSAGE5", 999));
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    // Escape must end the dialog as rejected, not just hide it.
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_F(MainWindowControls, AboutIsOfferedOnF1AndInTheWindowMenu) {
    EXPECT_EQ(window->aboutItemText(), QString::fromStdString(catalog->lookup("IDD_MENU_ABOUT", 999)));
    // The "&" marks the mnemonic letter and belongs to the text, so it is part of the comparison.
    EXPECT_EQ(window->aboutItemText(), QStringLiteral("&About Liftdesk..."));
    window->show();
    // Key shortcuts work only in the active window, so being visible isn't enough before F1 is
    // sent.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(presenter.aboutShown, 1);
}

TEST_F(MainWindowControls, IdColumnSwitchesAllSixteenIdBoxes) {
    window->setIdColumn(true);
    for (const PortRowIds& row : kPortRows) EXPECT_TRUE(window->control(row.idBox)->isEnabled());
    // Switching back is tested as well, since the boxes start disabled and must be able to return
    // to that state.
    window->setIdColumn(false);
    for (const PortRowIds& row : kPortRows) EXPECT_FALSE(window->control(row.idBox)->isEnabled());
}

TEST_F(MainWindowControls, HeadersFollowTheMode) {
    // The argument chooses the pair of headers: true shows a floor and an id header, false shows
    // the other floor text and leaves the id header empty.
    window->refreshHeaders(true);
    EXPECT_EQ(text(C::FloorHeader), catalog->lookup("IDD_STATIC_FLOOR", 999));
    EXPECT_EQ(text(C::IdHeader), catalog->lookup("IDD_STATIC_ID", 999));
    // Without this check the comparison above would also pass if both sides were empty.
    EXPECT_FALSE(text(C::IdHeader).empty());
    window->refreshHeaders(false);
    EXPECT_EQ(text(C::FloorHeader), catalog->lookup("IDD102_1163", 999));
    // The id header was filled a moment ago, so this shows that the text is really taken away and
    // not just left unset.
    EXPECT_EQ(text(C::IdHeader), "");
}

TEST_F(MainWindowControls, ClearingEmptiesEveryFloorAndIdBoxEvenDisabledOnes) {
    for (const PortRowIds& row : kPortRows) {
        window->setControlText(row.floorBox, "123");
        // The id boxes are disabled at this point. Text set from code still reaches them, so the
        // button has old values to remove there too.
        window->setControlText(row.idBox, "7");
    }
    // A box outside the port rows, to show that the button clears those rows and nothing else.
    window->setControlText(C::DockingModeResultBox, "kept");
    window->buttonClicked(C::ClearPortBoxesButton);
    for (const PortRowIds& row : kPortRows) {
        EXPECT_EQ(text(row.floorBox), "");
        EXPECT_EQ(text(row.idBox), "");
    }
    EXPECT_EQ(text(C::DockingModeResultBox), "kept");
}

TEST_F(MainWindowControls, SetControlTextReachesEveryKindById) {
    // One control of each kind that accepts text: label, line box, multi-line box, group, button
    // and editable list. The line break in "raw\ntext" checks that the multi-line box gives its
    // text back unchanged.
    const std::pair<ControlId, const char*> cases[] = {
        {C::StatusLine, "status"},     {C::DockingModeResultBox, "result"}, {C::MonitorSendBox, "raw\ntext"},
        {C::SerialPortGroup, "group"}, {C::OpenButton, "button"},           {C::UnlockTime1List, "45"}};
    for (const auto& [id, value] : cases) {
        window->setControlText(id, value);
        EXPECT_EQ(text(id), value) << id;
    }
    // A list without edit field takes no text.
    const std::string before = text(C::DockingModeList);
    window->setControlText(C::DockingModeList, "not an entry");
    EXPECT_EQ(text(C::DockingModeList), before);
}

TEST_F(MainWindowControls, EveryControlSomeoneCanUseHasAnAccessibleName) {
    for (QWidget* control : window->controls().controls()) {
        // An empty label has nothing to read out, so it needs no name; the status line is one
        // until something happens to the link.
        if (qobject_cast<QLabel*>(control) && window->controlText(ControlMap::idOf(control)).isEmpty()) continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        // Must stop the test here, because the next line uses the pointer.
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty()) << ControlMap::idOf(control);
    }
    // A box is named after its column header and port, a button after its own text and port.
    // Sixteen rows repeat the same texts, so only the port tells them apart.
    EXPECT_EQ(window->control(portRow(12).floorBox)->accessibleName(), QStringLiteral("Floor No., Port 12"));
    EXPECT_EQ(window->control(portRow(12).del)->accessibleName(), QStringLiteral("Delete, Port 12"));
    EXPECT_EQ(window->control(portRow(3).idBox)->accessibleName(), QStringLiteral("ID, Port 3"));
    // The list and the result box both take their name from the group title, so the endings "value
    // to set" and "value read" are what tell them apart.
    EXPECT_EQ(window->control(C::DockingModeList)->accessibleName(),
              window->controlText(C::DockingModeGroup) + QStringLiteral(", value to set"));
    EXPECT_EQ(window->control(C::DockingModeResultBox)->accessibleName(),
              window->controlText(C::DockingModeGroup) + QStringLiteral(", value read"));
}

TEST_F(MainWindowControls, FailedOpenShowsTheStatusAndSaysWhyInANoticeInTheWindowsLanguage) {
    window->setControlText(C::PortBox, kMissingPort);
    window->buttonClicked(C::OpenButton);
    // The outcome of an open arrives after the click returns, so the test waits for the link to
    // settle before it looks at the window.
    settleLink(*window);
    EXPECT_FALSE(window->link().isOpen());
    EXPECT_EQ(text(C::StatusLine), catalog->lookup("IDD_STATUS2", 999));
    const std::string why = std::string("There is no device ") + kMissingDevice + ". Check the cable, or pick another port.";
    // Compares the whole list, so a second notice about the same failure would fail the test too.
    EXPECT_EQ(presenter.notices, std::vector<std::string>{why});
    // The status line shows only the short text; the full reason stays available as its tooltip
    // after the notice is gone.
    EXPECT_EQ(window->control(C::StatusLine)->toolTip().toStdString(), why);
}

// Has no SetUp, so the shipped languages aren't added and a test must call open() itself.
class MainWindowWithoutLanguage : public MainWindowTest {};

TEST_F(MainWindowWithoutLanguage, HeadersAreEmptiedWhenTheLanguageFileHasNoneOfTheirKeys) {
    open();
    // A missing key must give an empty header, neither the key's name nor the text shown before.
    // Both modes are tried because they read different keys.
    window->refreshHeaders(true);
    EXPECT_EQ(text(C::FloorHeader), "");
    EXPECT_EQ(text(C::IdHeader), "");
    window->refreshHeaders(false);
    EXPECT_EQ(text(C::FloorHeader), "");
}

}  // namespace
}  // namespace liftdesk::test
