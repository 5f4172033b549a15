// The main window's controls, their starting state and the window operations.
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <map>

#include "window/port_rows.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/dialog_units.h"
#include "ui/main_layout.h"

namespace liftdesk::test {
namespace {

enum class Kind { Group, Label, Box, MultiLine, List, EditableList, Button };

// Every control of the window and its kind, written down from the control table, independently of
// the layout table the window is built from.
std::map<int, Kind> expectedControls() {
    std::map<int, Kind> c;
    for (int id : {1126, 1129, 1146, 1147, 1148, 1149, 1157, 1159, 1150, 1156}) c[id] = Kind::Group;
    for (int id : {1127, 1128, 1018, 1163, 1164, 1151, 1152, 1153, 1154, 1158, 1160, 1155}) c[id] = Kind::Label;
    for (int id : {1088, 1084, 1059, 1070, 1071, 1074, 1124, 1012}) c[id] = Kind::Box;
    for (int id : {1009, 1001}) c[id] = Kind::MultiLine;
    for (int id : {1016, 1014, 1008, 1019, 1020}) c[id] = Kind::List;
    for (int id : {1003, 1004, 1015, 1011, 1017}) c[id] = Kind::EditableList;
    for (int id : {1025, 1121, 1123, 1026, 1005, 1006, 1087, 1086, 1083, 1082, 1072, 1073, 1077, 1076, 1080,
                   1079, 1081, 1075, 1125, 1122, 1010, 1013})
        c[id] = Kind::Button;
    for (const PortRowIds& row : kPortRows) {
        c[row.label] = Kind::Label;
        c[row.floorBox] = Kind::Box;
        c[row.idBox] = Kind::Box;
        c[row.query] = c[row.set] = c[row.del] = Kind::Button;
    }
    return c;
}

bool hasKind(const QWidget* w, Kind kind) {
    switch (kind) {
    case Kind::Group: return qobject_cast<const QGroupBox*>(w) != nullptr;
    case Kind::Label: return qobject_cast<const QLabel*>(w) != nullptr;
    case Kind::Box: return qobject_cast<const QLineEdit*>(w) != nullptr;
    case Kind::MultiLine: return qobject_cast<const QPlainTextEdit*>(w) != nullptr;
    case Kind::List: return qobject_cast<const QComboBox*>(w) && !qobject_cast<const QComboBox*>(w)->isEditable();
    case Kind::EditableList: return qobject_cast<const QComboBox*>(w) && qobject_cast<const QComboBox*>(w)->isEditable();
    case Kind::Button: return qobject_cast<const QPushButton*>(w) != nullptr;
    }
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
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(hasKind(control, kind));
        EXPECT_EQ(window->controls().findAll(id).size(), 1);
        EXPECT_EQ(control->objectName(), QStringLiteral("id%1").arg(id));
        EXPECT_EQ(control->property("controlId").toInt(), id);
        EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("id%1").arg(id)), control);
    }
    // Four labels without an id of their own ("s"), and nothing else.
    const auto ids = window->childControlIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), -1), 4);
    EXPECT_EQ(ids.size(), expected.size() + 4);
    for (QWidget* s : window->controls().findAll(-1)) EXPECT_TRUE(hasKind(s, Kind::Label));
}

TEST_F(MainWindowControls, ChildrenAreListedInWindowOrder) {
    const auto ids = window->childControlIds();
    auto position = [&](int id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
    // Link bar, then the port rows in port order, then the settings groups, the language list, the monitor.
    EXPECT_EQ(ids.front(), 1126);
    EXPECT_LT(position(1018), position(1129));
    for (int port = 1; port < kPortCount; ++port)
        EXPECT_LT(position(portRow(port).del), position(portRow(port + 1).label));
    EXPECT_LT(position(portRow(16).del), position(1146));
    EXPECT_LT(position(1070), position(1077));  // result, then "s", then query
    EXPECT_EQ(ids.back(), 1013);
}

TEST_F(MainWindowControls, StartsWithTheDefaultTextsAndEntries) {
    EXPECT_EQ(text(1003), "com1");
    EXPECT_EQ(entries(get<QComboBox>(1003)).mid(0, 5),
              (QStringList{QStringLiteral("com1"), QStringLiteral("com2"), QStringLiteral("com3"), QStringLiteral("com4"),
                           QStringLiteral("com5")}));
    EXPECT_EQ(text(1004), "9600");
    // Sorted as text, with the empty entry.
    EXPECT_EQ(entries(get<QComboBox>(1004)),
              (QStringList{QString(), QStringLiteral("115200"), QStringLiteral("1200"), QStringLiteral("19200"),
                           QStringLiteral("38400"), QStringLiteral("4800"), QStringLiteral("9600")}));
    EXPECT_EQ(text(1015), "60");
    EXPECT_EQ(get<QComboBox>(1015)->count(), 10);
    EXPECT_EQ(text(1011), "60");
    EXPECT_EQ(get<QComboBox>(1011)->count(), 6);
    EXPECT_EQ(text(1018), "");  // nothing has happened to the link yet
    // Every settings list starts on its first entry.
    for (int id : {1008, 1014, 1016, 1019, 1020}) EXPECT_EQ(get<QComboBox>(id)->currentIndex(), 0) << id;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Liftdesk"));
}

TEST_F(MainWindowControls, BuiltInListEntriesFixHowManyOptionsEachListHas) {
    const std::pair<int, int> counts[] = {{1003, 5}, {1004, 7}, {1015, 10}, {1011, 6}, {1008, 2},
                                          {1014, 2}, {1016, 4}, {1019, 3}, {1020, 4}, {1017, 1}, {1088, 0}};
    for (const auto& [id, count] : counts) EXPECT_EQ(initialListEntries(id).size(), count) << id;
    EXPECT_EQ(initialListEntries(1015).front(), QStringLiteral("15"));
    EXPECT_EQ(initialListEntries(1011).back(), QStringLiteral("210"));
}

TEST_F(MainWindowControls, FloorAndIdBoxesTakeDigitsOnlyAndIdBoxesStartDisabled) {
    for (const PortRowIds& row : kPortRows) {
        EXPECT_TRUE(window->control(row.floorBox)->isEnabled());
        EXPECT_FALSE(window->control(row.idBox)->isEnabled());
    }
    auto* floor = get<QLineEdit>(portRow(3).floorBox);
    QTest::keyClicks(floor, QStringLiteral("1a2-3 4"));
    EXPECT_EQ(floor->text(), QStringLiteral("1234"));
    window->setIdColumn(true);
    auto* id = get<QLineEdit>(portRow(3).idBox);
    QTest::keyClicks(id, QStringLiteral("x1y6"));
    EXPECT_EQ(id->text(), QStringLiteral("16"));
    // A result box takes anything: it shows the unit's answers and may be typed into.
    auto* result = get<QLineEdit>(1088);
    QTest::keyClicks(result, QStringLiteral("a1"));
    EXPECT_EQ(result->text(), QStringLiteral("a1"));
}

TEST_F(MainWindowControls, MonitorExistsHiddenAndDisabledAndTwoButtonsAreInert) {
    for (int id : {1156, 1012, 1009, 1001, 1010, 1013}) {
        EXPECT_TRUE(window->control(id)->isHidden()) << id;
        EXPECT_FALSE(window->control(id)->isEnabled()) << id;
    }
    for (int id : {1025, 1121}) {
        EXPECT_FALSE(window->control(id)->isHidden()) << id;
        EXPECT_FALSE(window->control(id)->isEnabled()) << id;
        window->buttonClicked(id);
    }
    EXPECT_TRUE(presenter.notices.empty());
}

TEST_F(MainWindowControls, HasAFixedSizeInDialogUnitsOfItsFontAndNoMaximiseBox) {
    const DialogUnits du(window->font());
    EXPECT_EQ(window->size(), QSize(du.x(549), du.y(366)));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Groups sit where the layout puts them.
    EXPECT_EQ(window->control(1126)->geometry(), du.rect(7, 7, 533, 30));
    EXPECT_EQ(window->control(1129)->geometry(), du.rect(7, 43, 196, 316));
    EXPECT_EQ(window->control(1150)->geometry(), du.rect(212, 263, 328, 96));
    EXPECT_EQ(window->control(portRow(1).query)->geometry().left(), du.x(117));
    EXPECT_EQ(window->control(portRow(16).floorBox)->geometry().top(), du.y(320));
}

TEST_F(MainWindowControls, EnterPressesOnlyTheFocusedButtonAndEscapeClosesTheWindow) {
    window->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (int id : {portRow(1).floorBox, 1088, 1004, 1016}) {
        window->control(id)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(presenter.notices.empty()) << "Enter in a box or list pressed a button";
    QWidget* query = window->control(portRow(1).query);
    query->setFocus();
    QTest::keyClick(query, Qt::Key_Return);
    EXPECT_EQ(presenter.notices.size(), 1u) << "Enter on the Query button presses it (the link is closed)";
    QTest::keyClick(query, Qt::Key_Enter);
    EXPECT_EQ(presenter.notices.size(), 2u);
    window->control(1123)->setFocus();
    QTest::keyClick(window->control(1123), Qt::Key_Return);
    EXPECT_EQ(presenter.questions.size(), 1u) << "Enter on Delete all asks first";
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_F(MainWindowControls, AboutIsOfferedOnF1AndInTheWindowMenu) {
    EXPECT_EQ(window->aboutItemText(), QString::fromStdString(catalog->lookup("IDD_MENU_ABOUT", 999)));
    EXPECT_EQ(window->aboutItemText(), QStringLiteral("&About Liftdesk..."));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(presenter.aboutShown, 1);
}

TEST_F(MainWindowControls, IdColumnSwitchesAllSixteenIdBoxes) {
    window->setIdColumn(true);
    for (const PortRowIds& row : kPortRows) EXPECT_TRUE(window->control(row.idBox)->isEnabled());
    window->setIdColumn(false);
    for (const PortRowIds& row : kPortRows) EXPECT_FALSE(window->control(row.idBox)->isEnabled());
}

TEST_F(MainWindowControls, HeadersFollowTheMode) {
    window->refreshHeaders(true);
    EXPECT_EQ(text(1163), catalog->lookup("IDD_STATIC_FLOOR", 999));
    EXPECT_EQ(text(1164), catalog->lookup("IDD_STATIC_ID", 999));
    EXPECT_FALSE(text(1164).empty());
    window->refreshHeaders(false);
    EXPECT_EQ(text(1163), catalog->lookup("IDD102_1163", 999));
    EXPECT_EQ(text(1164), "");
}

TEST_F(MainWindowControls, ClearingEmptiesEveryFloorAndIdBoxEvenDisabledOnes) {
    for (const PortRowIds& row : kPortRows) {
        window->setControlText(row.floorBox, "123");
        window->setControlText(row.idBox, "7");
    }
    window->setControlText(1088, "kept");
    window->buttonClicked(1026);
    for (const PortRowIds& row : kPortRows) {
        EXPECT_EQ(text(row.floorBox), "");
        EXPECT_EQ(text(row.idBox), "");
    }
    EXPECT_EQ(text(1088), "kept");
}

TEST_F(MainWindowControls, SetControlTextReachesEveryKindById) {
    const std::pair<int, const char*> cases[] = {
        {1018, "status"}, {1088, "result"}, {1009, "raw\ntext"}, {1126, "group"}, {1005, "button"}, {1015, "45"}};
    for (const auto& [id, value] : cases) {
        window->setControlText(id, value);
        EXPECT_EQ(text(id), value) << id;
    }
    // A list without edit field takes no text.
    const std::string before = text(1016);
    window->setControlText(1016, "not an entry");
    EXPECT_EQ(text(1016), before);
}

TEST_F(MainWindowControls, EveryControlSomeoneCanUseHasAnAccessibleName) {
    for (QWidget* control : window->controls().controls()) {
        if (qobject_cast<QLabel*>(control) && window->controlText(ControlMap::idOf(control)).isEmpty()) continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty()) << ControlMap::idOf(control);
    }
    EXPECT_EQ(window->control(portRow(12).floorBox)->accessibleName(), QStringLiteral("Floor No., Port 12"));
    EXPECT_EQ(window->control(portRow(12).del)->accessibleName(), QStringLiteral("Delete, Port 12"));
    EXPECT_EQ(window->control(portRow(3).idBox)->accessibleName(), QStringLiteral("ID, Port 3"));
    EXPECT_EQ(window->control(1016)->accessibleName(), window->controlText(1146) + QStringLiteral(", value to set"));
    EXPECT_EQ(window->control(1088)->accessibleName(), window->controlText(1146) + QStringLiteral(", value read"));
}

TEST_F(MainWindowControls, FailedOpenShowsTheStatusAndSaysWhyInANoticeInTheWindowsLanguage) {
    window->setControlText(1003, "ttyNONE7");
    window->buttonClicked(1005);
    settleLink(window->link());
    EXPECT_FALSE(window->link().isOpen());
    EXPECT_EQ(text(1018), catalog->lookup("IDD_STATUS2", 999));
    const std::string why = "There is no device /dev/ttyNONE7. Check the cable, or pick another port.";
    EXPECT_EQ(presenter.notices, std::vector<std::string>{why});
    EXPECT_EQ(window->control(1018)->toolTip().toStdString(), why);
}

class MainWindowWithoutLanguage : public MainWindowTest {};

TEST_F(MainWindowWithoutLanguage, HeadersAreEmptiedWhenTheLanguageFileHasNoneOfTheirKeys) {
    open();
    window->refreshHeaders(true);
    EXPECT_EQ(text(1163), "");
    EXPECT_EQ(text(1164), "");
    window->refreshHeaders(false);
    EXPECT_EQ(text(1163), "");
}

}  // namespace
}  // namespace liftdesk::test
