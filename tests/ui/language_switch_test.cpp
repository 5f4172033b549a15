// The language list and the live switch: what is re-labelled, what keeps its meaning, what shrinks.
#include <QComboBox>

#include "files/ini_file.h"
#include "tests/ui/main_window_fixture.h"

namespace liftdesk::test {
namespace {

using C = ControlId;

// Drives the language list of a complete main window as a user would, then compares what the
// window shows with what the language files hold. SetUp puts the shipped languages into the
// scratch directory first, because open() builds the catalog and the window from it. A test calls
// pick() and reads the result through text() and listEntries(). Expected strings are read straight
// from the ini files by inFile() and optionTexts(), not asked of the catalog under test. The
// language in use is also checked in the settings file, through recordedLanguage().
class LanguageSwitch : public MainWindowTest {
protected:
    void SetUp() override {
        dir.addShippedLanguages();
        open();
    }

    QStringList listEntries(ControlId id) const {
        QStringList out;
        const QComboBox* list = get<QComboBox>(id);
        for (int i = 0; i < list->count(); ++i) out.append(list->itemText(i));
        return out;
    }
    // What the list does when a person picks an entry: the selection moves, then the notification.
    void pick(const QString& displayName) {
        QComboBox* languages = get<QComboBox>(C::LanguageList);
        const int index = languages->findText(displayName);
        // A failed ASSERT leaves only this helper; the calling test carries on with the old
        // language still in use.
        ASSERT_GE(index, 0) << displayName.toStdString() << " not in "
                            << listEntries(C::LanguageList).join(QLatin1Char(',')).toStdString();
        languages->setCurrentIndex(index);
        // Qt sends activated for a user's choice but not for setCurrentIndex(), so the helper has
        // to send it itself.
        emit languages->activated(index);
    }
    std::string inFile(const char* language, const char* key) const {
        return readProfileString(dir.path(QStringLiteral("Language/%1.ini").arg(QLatin1String(language))).toStdString(),
                                 "String", key);
    }
    std::string recordedLanguage() const { return readProfileString(dir.settingsPath(), "Setting", "Language"); }
    // Option keys are numbered from 1: family "IDD1016_ITEM" with a count of 4 reads IDD1016_ITEM1
    // to IDD1016_ITEM4.
    QStringList optionTexts(const char* language, const char* family, int count) const {
        QStringList out;
        for (int k = 1; k <= count; ++k)
            out.append(QString::fromStdString(inFile(language, (family + std::to_string(k)).c_str())));
        return out;
    }
};

TEST_F(LanguageSwitch, ListShowsEachLanguageByItsNameInTheCurrentLanguage) {
    EXPECT_EQ(text(C::LanguageList), "English");
    QStringList names = listEntries(C::LanguageList);
    // Sorted so that the test fixes the names but not their order in the list.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Chinese"), QStringLiteral("English")}));
}

TEST_F(LanguageSwitch, EnglishToChineseAndBackRelabelsEverything) {
    window->setControlText(C::PortBox, kMissingPort);
    window->buttonClicked(C::OpenButton);
    settleLink(*window);  // a failed open: the status line has something to re-label
    ASSERT_EQ(text(C::StatusLine), inFile("English", "IDD_STATUS2"));
    // Index 2 is the third option, the same one whose text, IDD1016_ITEM3, goes into the result
    // box on the next line.
    get<QComboBox>(C::DockingModeList)->setCurrentIndex(2);
    window->setControlText(C::DockingModeResultBox, inFile("English", "IDD1016_ITEM3"));
    window->setControlText(C::CardPermissionResultBox, "not an option");

    pick(QStringLiteral("Chinese"));
    EXPECT_EQ(recordedLanguage(), "Chinese");
    EXPECT_EQ(text(C::StatusLine), inFile("Chinese", "IDD_STATUS2"));
    EXPECT_EQ(text(C::DockingModeResultBox), inFile("Chinese", "IDD1016_ITEM3"));  // keeps its meaning
    EXPECT_EQ(text(C::CardPermissionResultBox), "not an option");                      // not an entry: kept
    EXPECT_EQ(listEntries(C::DockingModeList), optionTexts("Chinese", "IDD1016_ITEM", 4));
    EXPECT_EQ(listEntries(C::PortFunctionList), optionTexts("Chinese", "IDD1020_ITEM", 4));
    EXPECT_EQ(get<QComboBox>(C::DockingModeList)->currentIndex(), 2);
    EXPECT_EQ(text(C::DockingModeGroup), inFile("Chinese", "IDD102_1146"));
    EXPECT_EQ(text(C::FloorHeader), inFile("Chinese", "IDD102_1163"));
    EXPECT_EQ(text(C::LanguageList), "中文");

    // The list is now labelled in Chinese, so English has to be picked by its Chinese name.
    pick(QString::fromUtf8("英语"));
    EXPECT_EQ(recordedLanguage(), "English");
    EXPECT_EQ(text(C::StatusLine), inFile("English", "IDD_STATUS2"));
    EXPECT_EQ(text(C::DockingModeResultBox), inFile("English", "IDD1016_ITEM3"));
    EXPECT_EQ(listEntries(C::ElevatorCallList), optionTexts("English", "IDD1019_ITEM", 3));
    EXPECT_EQ(text(C::DockingModeGroup), inFile("English", "IDD102_1146"));
    EXPECT_EQ(text(C::LanguageList), "English");
    // Accessible names are rebuilt on a switch too: column header, comma, port label, which in
    // English gives "Floor No., Port 12".
    EXPECT_EQ(window->control(portRow(12).floorBox)->accessibleName().toStdString(),
              inFile("English", "IDD102_1163") + ", " + inFile("English", "IDD102_1141"));
}

TEST_F(LanguageSwitch, PickingTheEntryAlreadyShownDoesNothing) {
    // A relabel would overwrite the group title, so a surviving marker shows that none ran.
    window->setControlText(C::DockingModeGroup, "marker");
    pick(QStringLiteral("English"));
    EXPECT_EQ(text(C::DockingModeGroup), "marker");
}

TEST_F(LanguageSwitch, StatusLineIsLeftAloneWhileTheLinkHasNoStatus) {
    window->setControlText(C::StatusLine, "untouched");
    pick(QStringLiteral("Chinese"));
    EXPECT_EQ(text(C::StatusLine), "untouched");
}

TEST_F(LanguageSwitch, MissingOptionKeysShrinkTheListsFromTheFirstGapAndTheyGrowBack) {
    // IDD1016 lacks ITEM3, so its list must stop after "two" although ITEM4 exists. IDD1020 lacks
    // ITEM1, so its list must come out empty although ITEM2 exists.
    dir.write(QStringLiteral("Language/Partial.ini"),
              "[Setting]\nLanguage=Partial\n[String]\nIDD1016_ITEM1=one\nIDD1016_ITEM2=two\nIDD1016_ITEM4=four\n"
              "IDD1020_ITEM2=second without first\n");
    // Two entries are needed: "English_Partial" gives the name shown for Partial while English is
    // in use, and the second leads from that name back to the language.
    writeProfileString(dir.settingsPath(), "String", "English_Partial", "Partial language");
    writeProfileString(dir.settingsPath(), "String", "Partial language", "Partial");
    window->fillLanguageList();
    // Both selections point at options the partial language lacks: index 3 in a list that shrinks
    // to two entries, index 1 in one that is emptied.
    get<QComboBox>(C::DockingModeList)->setCurrentIndex(3);
    get<QComboBox>(C::SystemTypeList)->setCurrentIndex(1);

    pick(QStringLiteral("Partial language"));
    EXPECT_EQ(listEntries(C::DockingModeList), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(get<QComboBox>(C::DockingModeList)->currentIndex(), -1);  // the option it pointed at is gone
    EXPECT_TRUE(listEntries(C::SystemTypeList).isEmpty());
    EXPECT_TRUE(listEntries(C::PortFunctionList).isEmpty());
    window->buttonClicked(C::DockingModeSetButton);  // docking mode with nothing selected: nothing is asked of anyone
    EXPECT_TRUE(presenter.notices.empty());
    // The partial file has no display names: its list is built from the settings file alone.
    EXPECT_TRUE(listEntries(C::LanguageList).contains(QString()));

    // Gives English a name to show while Partial is in use. The list was filled before this entry
    // existed, so it must be filled again before pick() can find the name.
    writeProfileString(dir.settingsPath(), "String", "Partial_English", "English");
    window->fillLanguageList();
    pick(QStringLiteral("English"));
    // The lists return to four and two entries, so their full length can't be taken from the
    // shortened lists.
    EXPECT_EQ(listEntries(C::DockingModeList), optionTexts("English", "IDD1016_ITEM", 4));
    EXPECT_EQ(listEntries(C::SystemTypeList), optionTexts("English", "IDD1014_ITEM", 2));
}

TEST_F(LanguageSwitch, ADisplayNameThatMapsToNoLanguageKeepsTheLanguageButRebuildsTheWindow) {
    writeProfileString(dir.settingsPath(), "String", "English_Chinese", "Mandarin");  // no "Mandarin" key
    window->fillLanguageList();
    // Here the marker has to disappear: the language stays English, yet the relabel must still
    // run, unlike a pick of the entry already shown.
    window->setControlText(C::DockingModeGroup, "marker");
    pick(QStringLiteral("Mandarin"));
    EXPECT_EQ(recordedLanguage(), "English");
    EXPECT_EQ(text(C::DockingModeGroup), inFile("English", "IDD102_1146"));
}

}  // namespace
}  // namespace liftdesk::test
