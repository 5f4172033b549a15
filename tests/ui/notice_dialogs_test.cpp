// The notice's width rule, the confirmation, the about box, and Escape on each.
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include "base/build_version.h"
#include "i18n/language_catalog.h"
#include "tests/support/qt/window_test_support.h"
#include "ui/about_dialog.h"
#include "ui/confirm_dialog.h"
#include "ui/dialog_notice_presenter.h"
#include "ui/notice_dialog.h"
#include "ui/notice_width.h"
#include "ui/whole_unit_dialogs.h"

namespace liftdesk::test {
namespace {

struct WidthCase {
    int columns, width;
};

TEST(NoticeWidth, FollowsTheNarrowingSteps) {
    const WidthCase cases[] = {{0, 171},  {10, 171}, {19, 171}, {20, 171}, {21, 180}, {25, 216}, {29, 252},
                               {30, 261}, {31, 252}, {35, 288}, {40, 333}, {45, 351}, {50, 396}, {60, 450}};
    for (const WidthCase& c : cases) EXPECT_EQ(noticeWidth(c.columns), c.width) << c.columns << " columns";
    // Nine pixels per column from 21 to 29.
    for (int n = 21; n < 29; ++n) EXPECT_EQ(noticeWidth(n + 1) - noticeWidth(n), 9) << n;
}

TEST(NoticeWidth, CountsWideCharactersTwiceLikeTheirCodePageBytes) {
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"Floor number set.", 17},
        {"楼层号设置成功", 14},                          // seven CJK characters
        {"端口1", 5},                                    // two wide, one narrow
        {"“功能无效”。", 14},                            // quotes and full stop are two columns each
        {"ＡＢ", 4},                                     // full-width Latin
        {"café", 4},                                     // accented Latin stays narrow
        {"\xE6\xA5", 1},                                 // a cut sequence counts once, no overrun
    };
    for (const auto& [text, columns] : cases) EXPECT_EQ(displayColumns(text), columns) << text;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.addShippedLanguages();
        catalog = std::make_unique<LanguageCatalog>(dir.settingsPath(), dir.languageDir());
        catalog->selectLanguage("English");
    }
    WorkDir dir;
    std::unique_ptr<LanguageCatalog> catalog;
};

TEST_F(DialogTest, NoticeIsAsWideAsItsTextNeedsAndCentresItsButton) {
    const std::pair<std::string, int> cases[] = {
        {"", 171}, {std::string(20, 'x'), 171}, {std::string(21, 'x'), 180}, {std::string(35, 'x'), 288},
        {std::string(45, 'x'), 351}, {std::string(60, 'x'), 450}, {"删除成功删除成功删除成功", 207}};
    for (const auto& [text, width] : cases) {
        NoticeDialog notice(*catalog);
        notice.setText(text);
        EXPECT_EQ(notice.width(), width) << text;
        EXPECT_EQ(notice.text().toStdString(), text);
        const QWidget* ok = notice.control(NoticeDialog::kOkId);
        EXPECT_EQ(ok->geometry(), QRect((width - 70) / 2, 40, 70, 20));
        EXPECT_EQ(notice.control(NoticeDialog::kTextLabelId)->geometry(), QRect(0, 10, width, 20));
    }
}

// A notice of several lines (the whole-unit results) or with a line too long for the screen shows
// every line whole: as wide as its longest line needs, never wider than the screen, and as tall as
// its lines need, the button below them.
TEST_F(DialogTest, NoticeOfSeveralLinesOrAnOverlongLineShowsEveryLine) {
    const int screenRoom = QApplication::primaryScreen()->availableGeometry().width() - 40;
    const std::pair<std::string, int> cases[] = {
        {"Query all: no answer.\n'get docking': no answer after 3 attempts of 500 ms each.", noticeWidth(57)},
        {"设备无应答（已重发）。已完成 0 / 23 项，结果保留。\n“get docking”无应答：已尝试 3 次，每次等待 500 毫秒。",
         noticeWidth(displayColumns("“get docking”无应答：已尝试 3 次，每次等待 500 毫秒。"))},  // the longer line
        {"first\nsecond\nthird\nfourth", noticeWidth(6)},
        {std::string(400, 'x') + " " + std::string(400, 'y'), screenRoom},
    };
    for (const auto& [text, width] : cases) {
        NoticeDialog notice(*catalog);
        notice.setText(text);
        const QWidget* label = notice.control(NoticeDialog::kTextLabelId);
        const QWidget* ok = notice.control(NoticeDialog::kOkId);
        EXPECT_EQ(notice.width(), width) << text;
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "a line is cut off: " << text;
        EXPECT_GT(label->height(), 20) << text;
        EXPECT_GE(ok->y(), label->geometry().bottom()) << "the button covers the text: " << text;
        EXPECT_GE(notice.height(), ok->geometry().bottom()) << text;
        EXPECT_EQ(notice.text().toStdString(), text);
    }
}

TEST_F(DialogTest, NoticeIsRelabelledWhenItOpens) {
    NoticeDialog notice(*catalog);
    notice.setText("Floor number set.");
    EXPECT_EQ(notice.windowTitle().toStdString(), catalog->lookup("IDD130_Title", 999));
    EXPECT_EQ(notice.controlText(NoticeDialog::kOkId).toStdString(), catalog->lookup("IDD130_1", 999));
    EXPECT_EQ(notice.text(), QStringLiteral("Floor number set."));
}

TEST_F(DialogTest, ControlsAreNamedByWhatTheyAre) {
    NoticeDialog notice(*catalog);
    EXPECT_EQ(notice.findChild<QWidget*>(QStringLiteral("okButton")), notice.control(NoticeDialog::kOkId));
    EXPECT_EQ(notice.findChild<QWidget*>(QStringLiteral("noticeText")), notice.control(NoticeDialog::kTextLabelId));
    ConfirmDialog confirm(*catalog);
    EXPECT_EQ(confirm.findChild<QWidget*>(QStringLiteral("okButton")), confirm.control(ConfirmDialog::kOkId));
    EXPECT_EQ(confirm.findChild<QWidget*>(QStringLiteral("cancelButton")), confirm.control(ConfirmDialog::kCancelId));
    EXPECT_EQ(confirm.findChild<QWidget*>(QStringLiteral("questionText")), confirm.control(ConfirmDialog::kQuestionId));
    AboutDialog about(*catalog);
    EXPECT_EQ(about.findChild<QWidget*>(QStringLiteral("okButton")), about.control(AboutDialog::kOkId));
    EXPECT_EQ(about.findChild<QWidget*>(QStringLiteral("version")), about.control(ControlId::Unnumbered));
}

// The About box names the product and shows one version, this build's, on a second line below it.
TEST_F(DialogTest, AboutShowsTheBuildBelowItsOwnText) {
    AboutDialog about(*catalog);
    const auto* own = about.findChild<QLabel*>(QStringLiteral("version"));
    const auto* build = about.findChild<QLabel*>(QStringLiteral("build"));
    ASSERT_TRUE(own && build);
    EXPECT_EQ(own->text(), QStringLiteral("Liftdesk"));
    EXPECT_EQ(build->text().toStdString(), versionLine());
    EXPECT_EQ(build->text().toStdString().rfind(productVersion(), 0), 0u);
    EXPECT_GE(build->geometry().top(), own->geometry().bottom());
    EXPECT_LE(build->geometry().bottom(), about.height());
}

TEST_F(DialogTest, EscapeEndsEachDialogWithoutConfirming) {
    NoticeDialog notice(*catalog);
    notice.setText("x");
    ConfirmDialog confirm(*catalog);
    confirm.setText("Delete?");
    AboutDialog about(*catalog);
    for (QDialog* dialog : std::initializer_list<QDialog*>{&notice, &confirm, &about}) {
        dialog->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
}

TEST_F(DialogTest, ConfirmationIsConfirmedOnlyByOk) {
    for (QuestionControl button : {ConfirmDialog::kOkId, ConfirmDialog::kCancelId}) {
        ConfirmDialog confirm(*catalog);
        confirm.setText("Delete all?");
        EXPECT_EQ(confirm.text(), QStringLiteral("Delete all?"));
        confirm.open();
        QTest::mouseClick(confirm.control(button), Qt::LeftButton);
        EXPECT_EQ(confirm.result(), button == ConfirmDialog::kOkId ? QDialog::Accepted : QDialog::Rejected);
    }
}

// Enter answers no: the question erases or overwrites the unit, and a stray key must not.
TEST_F(DialogTest, EnterAnswersTheQuestionWithCancel) {
    ConfirmDialog confirm(*catalog);
    confirm.setText("Delete all?");
    confirm.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&confirm));
    EXPECT_TRUE(confirm.controls().get<QPushButton>(ConfirmDialog::kCancelId)->isDefault());
    EXPECT_FALSE(confirm.controls().get<QPushButton>(ConfirmDialog::kOkId)->isDefault());
    QTest::keyClick(&confirm, Qt::Key_Return);
    EXPECT_FALSE(confirm.isVisible());
    EXPECT_EQ(confirm.result(), QDialog::Rejected);
}

// A language file that names the text control of the notice or the question never replaces the
// message itself; a question of many lines shows them all.
TEST_F(DialogTest, ALanguageKeyForTheTextControlNeverReplacesTheMessage) {
    dir.write(QStringLiteral("Language/Odd.ini"),
              "[Setting]\nLanguage=Odd\n[String]\nIDD130_1159=stale notice\nIDD134_1166=stale question\nIDD134_2=No\n");
    catalog->selectLanguage("Odd");
    NoticeDialog notice(*catalog);
    notice.setText("The floor was set.");
    EXPECT_EQ(notice.text(), QStringLiteral("The floor was set."));
    ConfirmDialog confirm(*catalog);
    const std::string question = "Write 9 values into the unit?\n  Port 1 \u2192 1\n  Port 2 \u2192 2\n  Port 3 \u2192 3\n"
                                 "  Port 4 \u2192 4\n  Port 5 \u2192 5\n  Port 6 \u2192 6";
    confirm.setText(question);
    EXPECT_EQ(confirm.text().toStdString(), question);
    EXPECT_EQ(confirm.controlText(ConfirmDialog::kCancelId), QStringLiteral("No"));
    const QWidget* label = confirm.control(ConfirmDialog::kQuestionId);
    // Tall enough for the wrapped text (as the platform's fonts measure it), and grown past a few lines.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_GT(label->height(), label->fontMetrics().lineSpacing() * 5);
    EXPECT_LE(label->geometry().bottom(), confirm.control(ConfirmDialog::kOkId)->geometry().top());
    EXPECT_LE(confirm.control(ConfirmDialog::kCancelId)->geometry().bottom(), confirm.height());
}

TEST_F(DialogTest, ConfirmationAndAboutTakeTheLanguagesTexts) {
    ConfirmDialog confirm(*catalog);
    confirm.setText("q");
    EXPECT_EQ(confirm.windowTitle().toStdString(), catalog->lookup("IDD134_Title", 999));
    EXPECT_EQ(confirm.controlText(ConfirmDialog::kCancelId).toStdString(), catalog->lookup("IDD134_2", 999));
    AboutDialog about(*catalog);
    EXPECT_EQ(about.windowTitle().toStdString(), catalog->lookup("IDD100_Title", 999));
    EXPECT_EQ(about.controlText(AboutDialog::kOkId).toStdString(), catalog->lookup("IDD100_1", 999));
    // The licence is named in every shipped language, inside the box and below the build.
    for (const char* language : {"English", "Chinese"}) {
        catalog->selectLanguage(language);
        AboutDialog named(*catalog);
        const auto* licence = named.findChild<QLabel*>(QStringLiteral("licence"));
        const auto* build = named.findChild<QLabel*>(QStringLiteral("build"));
        ASSERT_TRUE(licence && build) << language;
        EXPECT_NE(licence->text().indexOf(QStringLiteral("MIT")), -1) << language << ": " << licence->text().toStdString();
        EXPECT_GE(licence->geometry().top(), build->geometry().bottom()) << language;
        EXPECT_LE(licence->geometry().bottom(), named.height()) << language;
    }
}

// The whole-unit prompts speak the window's language on every button, not the toolkit's English.
TEST_F(DialogTest, WholeUnitPromptsLabelTheirButtonsFromTheLanguageFile) {
    for (const char* language : {"English", "Chinese"}) {
        catalog->selectLanguage(language);
        DialogWholeUnitPrompts prompts(*catalog, nullptr);
        // Set all's question: the window's confirmation box; answered by its Cancel button.
        QStringList buttons;
        QTimer::singleShot(0, [&] {
            auto* confirm = dynamic_cast<ConfirmDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(confirm, nullptr);
            EXPECT_EQ(confirm->text(), QStringLiteral("Write 3 values?"));
            for (QuestionControl id : {QuestionControl::OkButton, QuestionControl::CancelButton}) buttons << confirm->controlText(id);
            QTest::mouseClick(confirm->control(QuestionControl::CancelButton), Qt::LeftButton);
        });
        EXPECT_FALSE(prompts.confirm("Write 3 values?")) << language;
        EXPECT_EQ(buttons, (QStringList{QString::fromStdString(catalog->lookup("IDD134_1", 999)),
                                        QString::fromStdString(catalog->lookup("IDD134_2", 999))}))
            << language;

        std::unique_ptr<QWidget> differences(makeDifferencesDialog(
            nullptr, "t", "i", {"a", "b", "c"}, {{"floors/port3", "12", ""}}, catalog->lookup("IDD_WHOLE_CLOSE", 999),
            catalog->lookup("IDD_WHOLE_COPY", 999), catalog->lookup("IDD_WHOLE_SAVE_CSV", 999)));
        auto* box = differences->findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        // Close, and the table copied or saved as CSV.
        ASSERT_EQ(box->buttons().size(), 3);
        EXPECT_EQ(box->button(QDialogButtonBox::Close)->text().toStdString(), catalog->lookup("IDD_WHOLE_CLOSE", 999)) << language;
        const auto* copy = differences->findChild<QPushButton*>(QStringLiteral("copyButton"));
        const auto* save = differences->findChild<QPushButton*>(QStringLiteral("saveCsvButton"));
        ASSERT_TRUE(copy && save);
        EXPECT_EQ(copy->text().toStdString(), catalog->lookup("IDD_WHOLE_COPY", 999)) << language;
        EXPECT_EQ(save->text().toStdString(), catalog->lookup("IDD_WHOLE_SAVE_CSV", 999)) << language;
    }
}

// A notice that arrives while one is shown never opens inside it: the one notice shows the newest
// text and counts the others; the next notice after it is closed starts afresh.
TEST_F(DialogTest, OneNoticeAtATimeCountsTheOthers) {
    DialogNoticePresenter presenter(*catalog, nullptr);
    int shownAtOnce = 0;
    QString last;
    QTimer::singleShot(0, [&] {
        for (int i = 1; i <= 12; ++i) presenter.showNotice("notice " + std::to_string(i));
        int notices = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<NoticeDialog*>(w) && w->isVisible()) ++notices;
        shownAtOnce = notices;
        ASSERT_NE(presenter.openNotice(), nullptr);
        last = presenter.openNotice()->text();
        presenter.openNotice()->accept();
    });
    presenter.showNotice("notice 0");
    EXPECT_EQ(shownAtOnce, 1);
    EXPECT_EQ(last, QStringLiteral("notice 12\n(and 12 more)"));
    EXPECT_EQ(presenter.openNotice(), nullptr);

    QTimer::singleShot(0, [&] {
        last = presenter.openNotice()->text();
        presenter.openNotice()->accept();
    });
    presenter.showNotice("alone");
    EXPECT_EQ(last, QStringLiteral("alone"));
}

// A notice shows every character it is given: a NUL or an escape never cuts it short.
TEST_F(DialogTest, NoticeShowsControlCharactersInsteadOfStoppingAtThem) {
    NoticeDialog notice(*catalog);
    notice.setText(std::string("line [fl\0oors\x1B]\nnext", 20));
    EXPECT_EQ(notice.text(), QStringLiteral("line [fl\\x00oors\\x1b]\nnext"));
    // Bytes that are not UTF-8 are named, not turned into a replacement character.
    notice.setText("caf\xE9.ini\n\xFF");
    EXPECT_EQ(notice.text(), QStringLiteral("caf\\xe9.ini\n\\xff"));
}

// The question before a file is written: Cancel is the default (a stray Enter writes nothing), the
// buttons in the window's language, the list of what it deletes behind Qt's details button.
TEST_F(DialogTest, WriteQuestionDefaultsToCancelAndKeepsTheListForRequest) {
    for (const char* language : {"English", "Chinese"}) {
        catalog->selectLanguage(language);
        DialogWholeUnitPrompts prompts(*catalog, nullptr);
        QString defaultButton, details;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            defaultButton = box->defaultButton()->text();
            details = box->detailedText();
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_FALSE(prompts.confirmWrite("Write f.ini?", "Port 2 floor")) << language;
        EXPECT_EQ(defaultButton.toStdString(), catalog->lookup("IDD134_2", 999)) << language;
        EXPECT_EQ(details, QStringLiteral("Port 2 floor"));
    }
}

TEST(DialogsWithoutLanguage, KeepTheirBuiltInTextsAndHaveNoCaption) {
    WorkDir empty;
    LanguageCatalog catalog(empty.settingsPath(), empty.languageDir());
    catalog.selectLanguage({});
    NoticeDialog notice(catalog);
    notice.setText("");
    EXPECT_EQ(notice.width(), 171);
    EXPECT_TRUE(notice.windowTitle().isEmpty());
    AboutDialog about(catalog);
    EXPECT_TRUE(about.windowTitle().isEmpty());
    EXPECT_TRUE(about.controlText(AboutDialog::kOkId).isEmpty());
    EXPECT_EQ(about.controlText(ControlId::Unnumbered), QStringLiteral("Liftdesk"));
    ConfirmDialog confirm(catalog);
    confirm.setText("q");
    EXPECT_EQ(confirm.windowTitle(), QString::fromUtf8("提示"));
    EXPECT_EQ(confirm.controlText(ConfirmDialog::kOkId), QString::fromUtf8("确定"));
}

}  // namespace
}  // namespace liftdesk::test
