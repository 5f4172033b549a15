// The window for every user: where the focus starts, what a screen reader hears, which port it
// offers, and why Open failed, in each shipped language.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <map>
#include <set>

#include "window/port_rows.h"
#include "window/setting_rows.h"
#include "protocol/frames.h"
#include "tests/support/shipped_languages.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/about_dialog.h"
#include "ui/main_layout.h"
#include "ui/open_failure_text.h"
#include "ui/port_combo_box.h"

namespace liftdesk::test {
namespace {

using C = ControlId;

// The lists that EveryListIsLabelledBesideItsValue walks; a list left out here is not checked by
// that loop.
constexpr ControlId kLists[] = {
    C::PortBox,         C::BaudRateBox,     C::DockingModeList,  C::SystemTypeList,   C::CardPermissionList,
    C::UnlockTime1List, C::UnlockTime2List, C::ElevatorCallList, C::PortFunctionList, C::LanguageList};

// Runs each case once per language name, which SetUp() passes to open().
class WindowAccess : public MainWindowTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        dir.addShippedLanguages();
        open(GetParam());
    }
    // What a screen reader announces as the control's name: the name set for it, else Qt's own.
    static QString nameOf(QWidget* control) {
        // A name set on the widget wins. Otherwise Qt's accessible interface is asked, and a
        // control without one yields an empty name, which the caller reports unless it is a label.
        if (!control->accessibleName().isEmpty()) return control->accessibleName();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        return accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
    }
};

// Collects the names in a map keyed by name, so two controls that would be announced alike
// collide.
TEST_P(WindowAccess, EveryControlHasItsOwnNameWithTheCaptionsOfListsAside) {
    std::map<QString, ControlId> seen;
    for (QWidget* control : window->controls().controls()) {
        const ControlId id = ControlMap::idOf(control);
        auto* label = qobject_cast<QLabel*>(control);
        if (label && label->buddy()) continue;  // a caption names its list, and says the same
        const QString name = nameOf(control);
        // Only labels are let off; a nameless button, list or box fails the next check.
        if (label && name.isEmpty()) continue;  // an empty header or status line says nothing
        EXPECT_FALSE(name.isEmpty()) << id;
        // emplace() leaves an existing entry alone: on a repeated name fresh is false and at
        // points to the earlier control, so the message can give both ids.
        const auto [at, fresh] = seen.emplace(name, id);
        EXPECT_TRUE(fresh) << "'" << name.toStdString() << "' names " << at->second << " and " << id;
    }
    // The unlock-time-1 row is not the card-permission row.
    EXPECT_NE(nameOf(window->control(C::UnlockTime1ResultBox)), nameOf(window->control(C::CardPermissionResultBox)));
    // The buttons of the two rows must differ by name as well, or a listener could not tell which
    // setting a press would query or set.
    EXPECT_NE(nameOf(window->control(C::UnlockTime1QueryButton)),
              nameOf(window->control(C::CardPermissionQueryButton)));
    EXPECT_NE(nameOf(window->control(C::UnlockTime1SetButton)), nameOf(window->control(C::CardPermissionSetButton)));
    // Being different is not enough: the name has to contain the catalog's own text for the row.
    EXPECT_TRUE(nameOf(window->control(C::UnlockTime1QueryButton))
                    .contains(QString::fromStdString(catalog->lookup("IDD_ACC_UNLOCK_TIME1", 999))));
}

TEST_P(WindowAccess, EveryListIsLabelledBesideItsValue) {
    for (ControlId id : kLists) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window->control(id));
        ASSERT_NE(accessible, nullptr);
        // Each relation is a pair of an accessible interface and the kind of relation; only those
        // of kind Label are asked for here.
        const auto labels = accessible->relations(QAccessible::Label);
        const QString description = accessible->text(QAccessible::Description);
        EXPECT_TRUE(!labels.isEmpty() || !description.isEmpty()) << id;
        // A label alone satisfies the check above, but a description is required of each list as
        // well.
        EXPECT_FALSE(description.isEmpty()) << id;
    }
    // The captions beside the port, speed and language lists are their labels.
    for (auto [caption, list] : {std::pair{C::PortCaption, C::PortBox}, std::pair{C::BaudRateCaption, C::BaudRateBox},
                                 std::pair{C::LanguageCaption, C::LanguageList}}) {
        const auto labels = QAccessible::queryAccessibleInterface(window->control(list))->relations(QAccessible::Label);
        // An ASSERT, because front() on an empty list would be undefined.
        ASSERT_EQ(labels.size(), 1) << list;
        // Compares the widget behind the label's interface with the caption itself, so another
        // widget with the same text would not pass.
        EXPECT_EQ(labels.front().first->object(), window->control(caption)) << list;
    }
}

// Each settings list is labelled by its caption (its group's title, or the row's own subject in
// the group of two rows), in the window's language; its result box is read, not typed into.
TEST_P(WindowAccess, EverySettingsListIsLabelledByItsCaptionAndResultBoxesAreReadOnly) {
    for (const SettingRow& row : kSettingRows) {
        // Puts the row's list into the message of any check that fails below, as the loop runs the
        // same checks for each row.
        SCOPED_TRACE(testing::PrintToString(row.valueList));
        const auto labels =
            QAccessible::queryAccessibleInterface(window->control(row.valueList))->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        const QString caption = labels.front().first->text(QAccessible::Name);
        EXPECT_FALSE(caption.isEmpty());
        // Unlock time 1 is compared with its own catalog text, and the remaining rows with their
        // group's title. Card permission is held only to a caption that is not empty.
        if (row.code == CMD_UNLOCK_TIME_1) {
            EXPECT_EQ(caption.toStdString(), catalog->lookup("IDD_ACC_UNLOCK_TIME1", 999));
        } else if (row.code != CMD_CARD_PERMISSION) {
            EXPECT_EQ(caption, window->controlText(row.group).trimmed());
        }
        EXPECT_TRUE(window->controls().get<QLineEdit>(row.resultBox)->isReadOnly());
    }
}

// Tab visits only controls that show where the focus is: boxes, lists and buttons.
TEST_P(WindowAccess, EveryTabStopShowsTheFocus) {
    // focusWidget() gives null unless a window of the application has the focus, so the window is
    // shown, activated and waited for before the first step.
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    std::set<QWidget*> visited;
    // The bound ends the walk even if Tab never comes back to a control already visited.
    for (int step = 0; step < 200; ++step) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // insert() reports false for a widget seen before: the chain has closed and each stop on
        // it was checked once.
        if (!visited.insert(focused).second) break;
        // The last clause accepts a child of a combo box, since the focus may rest on a part
        // inside the box and not on the box itself.
        const bool showsFocus = qobject_cast<QLineEdit*>(focused) || qobject_cast<QComboBox*>(focused) ||
                                qobject_cast<QPushButton*>(focused) ||
                                qobject_cast<QComboBox*>(focused->parentWidget());
        EXPECT_TRUE(showsFocus) << focused->metaObject()->className() << " " << focused->objectName().toStdString();
        EXPECT_TRUE(focused->isVisible()) << focused->objectName().toStdString();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    // Without this a chain that closed after a few controls would pass, as the loop would simply
    // end early; at least 61 stops are required.
    EXPECT_GT(visited.size(), 60u);
    window->hide();
}

TEST_P(WindowAccess, TheAboutBoxButtonAndTheMenuEntryReadAsTheyShow) {
    // Built straight from the catalog and never shown; its texts are there to read once it is
    // constructed.
    AboutDialog about(*catalog);
    auto* ok = about.controls().get<QPushButton>(AboutDialog::kOkId);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text().toStdString(), catalog->lookup("IDD100_1", 999));
    // The spoken name must equal the text on the button, so a separate accessible name that
    // differs from it would fail.
    EXPECT_EQ(nameOf(ok), ok->text());
    EXPECT_EQ(window->aboutItemText().toStdString(), catalog->lookup("IDD_MENU_ABOUT", 999));
}

TEST_P(WindowAccess, StartsWithTheFocusOnThePortBox) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // The port box can be typed into, so the focus may sit on the editor inside it; either counts.
    EXPECT_TRUE(focused == window->control(C::PortBox) || window->control(C::PortBox)->isAncestorOf(focused))
        << focused->objectName().toStdString();
    // Typing at once replaces the name shown, instead of extending it.
    QTest::keyClicks(focused, QStringLiteral("ttyUSB7"));
    // Holds only if the starting text was selected when the focus arrived; otherwise the typed
    // characters would be added to it.
    EXPECT_EQ(window->controlText(C::PortBox), QStringLiteral("ttyUSB7"));
}

TEST_P(WindowAccess, FailedOpenSaysWhyInTheWindowsLanguage) {
    window->setControlText(C::PortBox, kMissingPort);
    window->buttonClicked(C::OpenButton);
    settleLink(*window);
    // Exactly one notice, so an open that failed twice over or silently is caught; the ASSERT also
    // guards the index below.
    ASSERT_EQ(presenter.notices.size(), 1u);
    std::string expected = catalog->lookup("IDD_OPENFAIL_NODEVICE", 999);
    // 8 is the length of "{device}". If a translation lacks the placeholder, find() returns npos
    // and replace() throws, which fails the case for that language.
    expected.replace(expected.find("{device}"), 8, kMissingDevice);
    EXPECT_EQ(presenter.notices[0], expected);
}

// Each shipped language becomes a separate run of every WindowAccess case, so a failure shows
// which language it belongs to.
INSTANTIATE_TEST_SUITE_P(ShippedLanguages, WindowAccess, ::testing::ValuesIn(shippedLanguages()));

// --- Open failures ---------------------------------------------------------------------------

struct FailureRow {
    ErrorCode error;
    // Empty means no group is known, which selects a different text for PermissionDenied; holder
    // does the same for InUse.
    const char* group;
    const char* holder;
    const char* expected;  // from the lookup below
};

TEST(OpenFailureText, TellsEachFactWithItsOwnText) {
    // Takes the catalog's place with short texts, each worded differently, so the result shows
    // both which key was chosen and which placeholders were filled. {group} stands twice in one
    // text to check that each occurrence is replaced.
    const TextLookup lookup = [](const std::string& key, int) {
        static const std::map<std::string, std::string> texts = {
            {"IDD_OPENFAIL_NODEVICE", "none {device}"},
            {"IDD_OPENFAIL_PERMISSION", "join {group} for {device}, {group}"},
            {"IDD_OPENFAIL_PERMISSION_NOGROUP", "no right {device}: {rule}"},
            {"IDD_OPENFAIL_INUSE", "{device} held by {holder}"},
            {"IDD_OPENFAIL_INUSE_UNKNOWN", "{device} held"},
            {"IDD_OPENFAIL_SPEED", "speed {device}"},
            {"IDD_OPENFAIL_NOTSERIAL", "not serial {device}"},
            {"IDD_OPENFAIL_OWNTERMINAL", "own terminal {device}"},
            {"IDD_OPENFAIL_OTHER", "other {device}"},
            {"IDD_OPENFAIL_BADADDRESS", "bad {device}"},
            {"IDD_OPENFAIL_NONAME", "no name {device}"},
            {"IDD_OPENFAIL_REFUSED", "refused {address}"},
            {"IDD_OPENFAIL_UNREACHABLE", "unreachable {address}"},
            {"IDD_OPENFAIL_TIMEOUT", "silent {address}"}};
        // An unlisted key gives empty text, which matches no row's expected text and so fails the
        // comparison.
        const auto found = texts.find(key);
        return found == texts.end() ? std::string() : found->second;
    };
    using E = ErrorCode;
    // The permission rows show the choice: with "dialout" the text names the group to join; with
    // no group, {rule} becomes a udev rule whose KERNEL is the device name without /dev/, here
    // "x". On Windows the rule stays empty.
    const FailureRow rows[] = {
        {E::NoSuchDevice, "", "", "none /dev/x"},
        {E::PermissionDenied, "dialout", "", "join dialout for /dev/x, dialout"},
#ifdef _WIN32
        {E::PermissionDenied, "", "", "no right /dev/x: "},  // no udev on Windows
#else
        {E::PermissionDenied, "", "", "no right /dev/x: SUBSYSTEM==\"tty\", KERNEL==\"x\", GROUP=\"dialout\", MODE=\"0660\""},
#endif
        {E::InUse, "", "minicom (pid 12)", "/dev/x held by minicom (pid 12)"},
        {E::InUse, "", "", "/dev/x held"},
        {E::BadSpeed, "", "", "speed /dev/x"},
        {E::NotSerial, "", "", "not serial /dev/x"},
        {E::OwnTerminal, "", "", "own terminal /dev/x"},
        {E::Other, "", "", "other /dev/x"},
    };
    for (const FailureRow& row : rows) {
        const Error error = Error::line(row.error, "/dev/x").withGroup(row.group).withHolder(row.holder);
        EXPECT_EQ(openFailureText(error, lookup), row.expected) << static_cast<int>(row.error);
    }
    // With a default-made lookup there is no text to fill, and the result must be empty.
    EXPECT_EQ(openFailureText(Error::line(E::NoSuchDevice, "/dev/x"), TextLookup()), "");
    // A device name holding a placeholder is shown as it is, not filled in again.
    EXPECT_EQ(openFailureText(Error::line(E::InUse, "/tmp/{holder}").withHolder("minicom"), lookup),
              "/tmp/{holder} held by minicom");
}

// A network converter is named by its address; a name that is no address is shown as typed.
TEST(OpenFailureText, NamesANetworkConverterByItsAddress) {
    const TextLookup lookup = [](const std::string& key, int) {
        static const std::map<std::string, std::string> texts = {{"IDD_OPENFAIL_BADADDRESS", "bad {device}"},
                                                                 {"IDD_OPENFAIL_NONAME", "no name {device}"},
                                                                 {"IDD_OPENFAIL_REFUSED", "refused {address}"},
                                                                 {"IDD_OPENFAIL_UNREACHABLE", "unreachable {address}"},
                                                                 {"IDD_OPENFAIL_TIMEOUT", "silent {address}"}};
        const auto found = texts.find(key);
        return found == texts.end() ? std::string() : found->second;
    };
    using E = ErrorCode;
    const struct {
        E code;
        const char* name;
        const char* expected;
    } rows[] = {
        {E::BadAddress, "tcp://converter", "bad tcp://converter"},
        {E::NameNotFound, "tcp://unit.invalid:4001", "no name tcp://unit.invalid:4001"},
        {E::ConnectionRefused, "tcp://192.168.1.20:4001", "refused 192.168.1.20:4001"},
        {E::Unreachable, "tcp://[fe80::1]:4001", "unreachable [fe80::1]:4001"},
        {E::TimedOut, "TCP://10.0.0.9:23", "silent 10.0.0.9:23"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(openFailureText(Error::line(row.code, row.name), lookup), row.expected) << row.name;
}

// --- Ports -------------------------------------------------------------------------------------

SerialPortEntry systemPort(const char* name, bool usb, const char* product = "") {
    // The path is derived from the name, so "ttyS4" gives "/dev/ttyS4"; fields not set here keep
    // their defaults.
    SerialPortEntry p;
    p.name = name;
    p.path = std::string("/dev/") + name;
    p.usb = usb;
    p.product = product;
    return p;
}

// shown is expected both as the box's text and as its tooltip.
struct ChoiceRow {
    std::vector<SerialPortEntry> system;
    const char* shown;
};

TEST(PortComboBox, ChoosesTheFirstUsbAdapterElseTheFirstOtherPortElseKeepsTheText) {
    // The ports are listed out of order: ttyUSB0 must win though ttyS4 and ttyUSB1 stand before
    // it, and ttyS1 must win over ttyS4. With no ports the text typed earlier stays.
    const ChoiceRow rows[] = {
        {{systemPort("ttyS4", false), systemPort("ttyUSB1", true), systemPort("ttyUSB0", true)}, "/dev/ttyUSB0"},
        {{systemPort("ttyS4", false), systemPort("ttyS1", false)}, "/dev/ttyS1"},
        {{}, "com1"},
    };
    for (const ChoiceRow& row : rows) {
        PortComboBox box({QStringLiteral("com1")});
        // Captures row by reference, which is sound because the box is destroyed at the end of
        // each pass.
        box.setScanner([&] { return orderedSerialPorts(row.system); });
        box.setEditText(QStringLiteral("com1"));
        // The return value tells whether there was a port to choose: false for the empty row,
        // whose text must remain "com1".
        EXPECT_EQ(box.chooseFirstSystemPort(), !row.system.empty());
        EXPECT_EQ(box.currentText(), QString::fromUtf8(row.shown));
        EXPECT_EQ(box.toolTip(), QString::fromUtf8(row.shown)) << "the whole text is the tooltip";
    }
}

TEST(PortComboBox, AnEntryShowsItsProductAndPickingItPutsThePathInTheBox) {
    PortComboBox box({QStringLiteral("com1")});
    box.setScanner([] { return std::vector<SerialPortEntry>{systemPort("ttyUSB0", true, "FT232R USB UART")}; });
    box.rescan();
    // One fixed entry plus one scanned port, so the port is at index 1 below.
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(1), QString::fromUtf8("ttyUSB0 — FT232R USB UART"));
    // Picking the entry must not leave its caption in the box: the list shows the name and
    // product, but the box needs the path that can be opened.
    box.setCurrentIndex(1);
    EXPECT_EQ(box.currentText(), QStringLiteral("/dev/ttyUSB0"));
    // The fixed entry has no separate path, so its own text goes into the box.
    box.setCurrentIndex(0);
    EXPECT_EQ(box.currentText(), QStringLiteral("com1"));
}

class WindowPorts : public MainWindowTest {};

TEST_F(WindowPorts, LooksAtTheSystemsPortsOnlyOnceTheWindowShowsAndThenPreselects) {
    dir.addShippedLanguages();
    // The catalog and window are made here and not through open(), so that the scanner can be one
    // that counts its calls.
    catalog = std::make_unique<LanguageCatalog>(dir.settingsPath(), dir.languageDir());
    catalog->selectLanguage("English");
    int scans = 0;
    MainWindow::Options options;
    options.presenter = &presenter;
    // Returns at once, so nothing in the window really waits when it asks for a pause.
    options.pause = [](int) {};
    options.portScanner = [&] {
        ++scans;
        return orderedSerialPorts({systemPort("ttyS0", false), systemPort("ttyUSB3", true, "CP2102")});
    };
    window = std::make_unique<MainWindow>(*catalog, std::move(options));
    // Checked between construction and show(), the only place where a scan made too early can be
    // told from the expected one.
    EXPECT_EQ(scans, 0) << "no scan before the window shows";
    EXPECT_EQ(text(C::PortBox), startUpPortText().toStdString());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The scan need not have run by the time the window is exposed, so the event loop is kept
    // going until the count rises.
    ASSERT_TRUE(waitFor([&] { return scans > 0; }));
    // ttyUSB3 is chosen over ttyS0 because USB adapters come first; the box holds its path without
    // the product name.
    EXPECT_EQ(text(C::PortBox), "/dev/ttyUSB3");
}

TEST_F(WindowPorts, TheBoxHoldsACommonDevicePathWhole) {
    dir.addShippedLanguages();
    open("English");
    auto* box = get<QComboBox>(C::PortBox);
    // Estimates the room taken by the drop-down arrow as a scroll bar's width plus 8 pixels. With
    // an extent of 14 and a text 90 wide, the box must be at least 112 wide.
    const int arrow = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    EXPECT_LE(box->fontMetrics().horizontalAdvance(QStringLiteral("/dev/ttyUSB0")) + arrow, box->width());
}

}  // namespace
}  // namespace liftdesk::test
