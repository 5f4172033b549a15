// The language list and the live switch: what is re-labelled, what keeps its meaning, what shrinks.
#include <QComboBox>

#include "i18n/ini_file.h"
#include "tests/ui/main_window_fixture.h"

namespace liftdesk::test {
namespace {

class LanguageSwitch : public MainWindowTest {
protected:
    void SetUp() override {
        dir.addShippedLanguages();
        open();
    }

    QStringList listEntries(int id) const {
        QStringList out;
        const QComboBox* list = get<QComboBox>(id);
        for (int i = 0; i < list->count(); ++i) out.append(list->itemText(i));
        return out;
    }
    // What the list does when a person picks an entry: the selection moves, then the notification.
    void pick(const QString& displayName) {
        QComboBox* languages = get<QComboBox>(1017);
        const int index = languages->findText(displayName);
        ASSERT_GE(index, 0) << displayName.toStdString() << " not in " << listEntries(1017).join(QLatin1Char(',')).toStdString();
        languages->setCurrentIndex(index);
        emit languages->activated(index);
    }
    std::string inFile(const char* language, const char* key) const {
        return readProfileString(dir.path(QStringLiteral("Language/%1.ini").arg(QLatin1String(language))).toStdString(),
                                 "String", key);
    }
    std::string recordedLanguage() const { return readProfileString(dir.settingsPath(), "Setting", "Language"); }
    QStringList optionTexts(const char* language, const char* family, int count) const {
        QStringList out;
        for (int k = 1; k <= count; ++k)
            out.append(QString::fromStdString(inFile(language, (family + std::to_string(k)).c_str())));
        return out;
    }
};

TEST_F(LanguageSwitch, ListShowsEachLanguageByItsNameInTheCurrentLanguage) {
    EXPECT_EQ(text(1017), "English");
    QStringList names = listEntries(1017);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Chinese"), QStringLiteral("English")}));
}

TEST_F(LanguageSwitch, EnglishToChineseAndBackRelabelsEverything) {
    window->setControlText(1003, "ttyNONE7");
    window->buttonClicked(1005);
    settleLink(window->link());  // a failed open: the status line has something to re-label
    ASSERT_EQ(text(1018), inFile("English", "IDD_STATUS2"));
    get<QComboBox>(1016)->setCurrentIndex(2);
    window->setControlText(1088, inFile("English", "IDD1016_ITEM3"));
    window->setControlText(1059, "not an option");

    pick(QStringLiteral("Chinese"));
    EXPECT_EQ(recordedLanguage(), "Chinese");
    EXPECT_EQ(text(1018), inFile("Chinese", "IDD_STATUS2"));
    EXPECT_EQ(text(1088), inFile("Chinese", "IDD1016_ITEM3"));  // keeps its meaning
    EXPECT_EQ(text(1059), "not an option");                      // not an entry: kept
    EXPECT_EQ(listEntries(1016), optionTexts("Chinese", "IDD1016_ITEM", 4));
    EXPECT_EQ(listEntries(1020), optionTexts("Chinese", "IDD1020_ITEM", 4));
    EXPECT_EQ(get<QComboBox>(1016)->currentIndex(), 2);
    EXPECT_EQ(text(1146), inFile("Chinese", "IDD102_1146"));
    EXPECT_EQ(text(1163), inFile("Chinese", "IDD102_1163"));
    EXPECT_EQ(text(1017), "中文");

    pick(QString::fromUtf8("英语"));
    EXPECT_EQ(recordedLanguage(), "English");
    EXPECT_EQ(text(1018), inFile("English", "IDD_STATUS2"));
    EXPECT_EQ(text(1088), inFile("English", "IDD1016_ITEM3"));
    EXPECT_EQ(listEntries(1019), optionTexts("English", "IDD1019_ITEM", 3));
    EXPECT_EQ(text(1146), inFile("English", "IDD102_1146"));
    EXPECT_EQ(text(1017), "English");
    EXPECT_EQ(window->control(portRow(12).floorBox)->accessibleName().toStdString(),
              inFile("English", "IDD102_1163") + ", " + inFile("English", "IDD102_1141"));
}

TEST_F(LanguageSwitch, PickingTheEntryAlreadyShownDoesNothing) {
    window->setControlText(1146, "marker");
    pick(QStringLiteral("English"));
    EXPECT_EQ(text(1146), "marker");
}

TEST_F(LanguageSwitch, StatusLineIsLeftAloneWhileTheLinkHasNoStatus) {
    window->setControlText(1018, "untouched");
    pick(QStringLiteral("Chinese"));
    EXPECT_EQ(text(1018), "untouched");
}

TEST_F(LanguageSwitch, MissingOptionKeysShrinkTheListsFromTheFirstGapAndTheyGrowBack) {
    dir.write(QStringLiteral("Language/Partial.ini"),
              "[Setting]\nLanguage=Partial\n[String]\nIDD1016_ITEM1=one\nIDD1016_ITEM2=two\nIDD1016_ITEM4=four\n"
              "IDD1020_ITEM2=second without first\n");
    writeProfileString(dir.settingsPath(), "String", "English_Partial", "Partial language");
    writeProfileString(dir.settingsPath(), "String", "Partial language", "Partial");
    window->fillLanguageList();
    get<QComboBox>(1016)->setCurrentIndex(3);
    get<QComboBox>(1014)->setCurrentIndex(1);

    pick(QStringLiteral("Partial language"));
    EXPECT_EQ(listEntries(1016), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(get<QComboBox>(1016)->currentIndex(), -1);  // the option it pointed at is gone
    EXPECT_TRUE(listEntries(1014).isEmpty());
    EXPECT_TRUE(listEntries(1020).isEmpty());
    window->buttonClicked(1086);  // docking mode with nothing selected: nothing is asked of anyone
    EXPECT_TRUE(presenter.notices.empty());
    // The partial file has no display names: its list is built from the settings file alone.
    EXPECT_TRUE(listEntries(1017).contains(QString()));

    writeProfileString(dir.settingsPath(), "String", "Partial_English", "English");
    window->fillLanguageList();
    pick(QStringLiteral("English"));
    EXPECT_EQ(listEntries(1016), optionTexts("English", "IDD1016_ITEM", 4));
    EXPECT_EQ(listEntries(1014), optionTexts("English", "IDD1014_ITEM", 2));
}

TEST_F(LanguageSwitch, ADisplayNameThatMapsToNoLanguageKeepsTheLanguageButRebuildsTheWindow) {
    writeProfileString(dir.settingsPath(), "String", "English_Chinese", "Mandarin");  // no "Mandarin" key
    window->fillLanguageList();
    window->setControlText(1146, "marker");
    pick(QStringLiteral("Mandarin"));
    EXPECT_EQ(recordedLanguage(), "English");
    EXPECT_EQ(text(1146), inFile("English", "IDD102_1146"));
}

}  // namespace
}  // namespace liftdesk::test
