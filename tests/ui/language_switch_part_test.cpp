// The language list on its own, without a main window: it shows the catalogue's languages with the
// one in use selected, a pick of another switches the catalogue and has the owner relabel once,
// and while the start-up language is read the list waits.
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "files/ini_file.h"
#include "tests/support/qt/window_test_support.h"
#include "ui/language_switch.h"

namespace liftdesk::test {
namespace {

struct SwitchOnItsOwn {
    SwitchOnItsOwn() {
        dir.addShippedLanguages();
        catalog.selectLanguage({});
        list.setEditable(true);
        languages.fill();
    }
    void pick(const QString& name) {
        const int index = list.findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        list.setCurrentIndex(index);
        emit list.activated(index);
    }

    WorkDir dir;
    LanguageCatalog catalog{dir.settingsPath(), dir.languageDir()};
    QComboBox list;
    int relabels = 0;
    LanguageSwitch languages{catalog, &list, [this] { ++relabels; }, nullptr};
};

TEST(LanguageSwitchPart, PickingAnotherLanguageSwitchesTheCatalogueAndRelabelsOnce) {
    SwitchOnItsOwn s;
    EXPECT_EQ(s.list.currentText(), QStringLiteral("English"));
    EXPECT_EQ(s.list.count(), 2);
    s.pick(QStringLiteral("English"));  // the language shown: nothing to do
    EXPECT_EQ(s.relabels, 0);
    s.pick(QStringLiteral("Chinese"));
    EXPECT_EQ(s.relabels, 1);
    EXPECT_EQ(s.catalog.lookup("IDD_STATUS2", 999), readProfileString(s.dir.path(QStringLiteral("Language/Chinese.ini")).toStdString(), "String", "IDD_STATUS2"));
}

TEST(LanguageSwitchPart, TheListWaitsWhileTheStartUpLanguageIsRead) {
    SwitchOnItsOwn s;
    bool read = false;
    s.languages.waitFor([&read] { return read; });
    EXPECT_TRUE(s.languages.pending());
    EXPECT_FALSE(s.list.isEnabled());
    read = true;
    ASSERT_TRUE(waitFor([&s] { return !s.languages.pending(); }));
    EXPECT_TRUE(s.list.isEnabled());
    EXPECT_EQ(s.relabels, 1);
}

}  // namespace
}  // namespace liftdesk::test
