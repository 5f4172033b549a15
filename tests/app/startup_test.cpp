// Start-up from the current directory: settings file, language, window defaults, traces, exit.
#include <QComboBox>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/application.h"
#include "files/ini_file.h"
#include "window/port_rows.h"
#include "window/trace.h"
#include "tests/support/qt/app_test_support.h"
#include "tests/support/qt/window_test_support.h"
#include "ui/main_layout.h"

namespace liftdesk::test {
namespace {

using C = ControlId;

// Runs the application's start-up in a scratch folder and checks what it leaves behind: traces,
// settings file, window texts and timer. Each test first fills the folder, then makes it the
// current directory, and only then starts the application, since start-up reads its files from
// there. Expected texts are mostly read from the same language files, so rewording one does not
// break a test. The fixture gathers trace lines in one string and notices in the presenter.
class StartUp : public ::testing::Test {
protected:
    // The sink captures this fixture, so it may stay installed only while the fixture lives. Lines
    // are appended without a separator; the line ends seen in the tests come from the traces
    // themselves.
    void SetUp() override {
        previousSink_ = setTraceSink([this](const std::string& line) { traces += line; });
    }
    // The application goes first, so anything it traces while closing still reaches this fixture's
    // sink; after that the earlier sink is put back.
    void TearDown() override {
        app.reset();
        setTraceSink(previousSink_);
    }
    void start() { app = startApp(presenter); }
    std::string text(ControlId id) const { return app->mainWindow()->controlText(id).toStdString(); }
    int entries(ControlId id) const { return app->mainWindow()->list(id)->count(); }

    WorkDir dir;
    RecordingPresenter presenter;
    // Declared after the presenter, whose address it is given, so it is also destroyed before it.
    std::unique_ptr<Application> app;
    std::string traces;

private:
    TraceSink previousSink_;
};

TEST_F(StartUp, WithoutSettingsFileOpensInEnglishAndCreatesTheFile) {
    dir.addShippedLanguages(/*withSettings=*/false);
    CurrentDir here(dir.path());
    ASSERT_TRUE(here.ok());
    start();
    // An exact match: the second line is the miss, which the test with a settings file expects to
    // be absent.
    EXPECT_EQ(traces, "szCurPath=" + dir.path().toStdString() + "\n not find\n");
    EXPECT_EQ(app->settingsPath(), dir.settingsPath());
    ASSERT_TRUE(QFile::exists(dir.path(QStringLiteral("setting.ini"))));
    EXPECT_EQ(readProfileString(dir.settingsPath(), "Setting", "Language"), "English");
    const std::string english = dir.path(QStringLiteral("Language/English.ini")).toStdString();
    EXPECT_EQ(text(C::OpenButton), readProfileString(english, "String", "IDD102_1005"));
    // The list shows its first entry, so start-up has both filled it and selected an entry.
    EXPECT_EQ(text(C::DockingModeList), readProfileString(english, "String", "IDD1016_ITEM1"));
    EXPECT_EQ(app->mainWindow()->windowTitle().toStdString(), readProfileString(english, "String", "IDD102_Title"));
}

TEST_F(StartUp, WithSettingsFileUsesTheRecordedLanguageAndTracesNoMiss) {
    dir.addShippedLanguages();
    writeProfileString(dir.settingsPath(), "Setting", "Language", "Chinese");
    CurrentDir here(dir.path());
    start();
    EXPECT_EQ(traces, "szCurPath=" + dir.path().toStdString() + "\n");
    EXPECT_EQ(text(C::OpenButton), readProfileString(dir.path(QStringLiteral("Language/Chinese.ini")).toStdString(),
                                                     "String", "IDD102_1005"));
    // The settings file records the language as "Chinese", while the list shows the name in that
    // language.
    EXPECT_EQ(text(C::LanguageList), "中文");
}

// Chinese was chosen, then its file went away: the next start shows English, not nothing.
TEST_F(StartUp, ARecordedLanguageWithoutFileStartsInEnglish) {
    dir.addShippedLanguages();
    writeProfileString(dir.settingsPath(), "Setting", "Language", "Chinese");
    ASSERT_TRUE(QFile::remove(dir.path(QStringLiteral("Language/Chinese.ini"))));
    CurrentDir here(dir.path());
    start();
    const std::string english = dir.path(QStringLiteral("Language/English.ini")).toStdString();
    EXPECT_EQ(text(C::OpenButton), readProfileString(english, "String", "IDD102_1005"));
    // Four entries mean the option lists were filled from the English file; with no language files
    // the same list has none.
    EXPECT_EQ(entries(C::DockingModeList), 4);
    EXPECT_EQ(text(C::LanguageList), "English");
    // The fallback is also written back, replacing the recorded "Chinese".
    EXPECT_EQ(readProfileString(dir.settingsPath(), "Setting", "Language"), "English");
    app->mainWindow()->buttonClicked(portRow(1).query);
    EXPECT_EQ(presenter.notices, std::vector<std::string>{readProfileString(english, "String", "IDD_MESSAGE5")});
}

TEST_F(StartUp, WithoutLanguageFilesKeepsBuiltInTextsAndEmptiesTheOptionLists) {
    CurrentDir here(dir.path());
    start();
    EXPECT_EQ(text(C::OpenButton), "打开");
    EXPECT_EQ(text(C::DockingModeGroup), "1.协议对接方式和干接点对接方式选择");
    EXPECT_EQ(text(portRow(12).label), "端口12");
    EXPECT_EQ(app->mainWindow()->windowTitle(), QStringLiteral("LiftdeskV1.0"));
    // These lists take their entries from the language file alone, so they stay empty, unlike the
    // labels above with their built-in texts.
    for (ControlId id :
         {C::CardPermissionList, C::SystemTypeList, C::DockingModeList, C::ElevatorCallList, C::PortFunctionList})
        EXPECT_EQ(entries(id), 0) << id;
    EXPECT_EQ(entries(C::LanguageList), 0);
    EXPECT_EQ(text(C::FloorHeader), "");  // the header is looked up, and nothing is found
    // The defaults are still there, and the settings file names the language asked for.
    EXPECT_EQ(text(C::PortBox), startUpPortText().toStdString());
    EXPECT_EQ(text(C::UnlockTime1List), "60");
    EXPECT_EQ(readProfileString(dir.settingsPath(), "Setting", "Language"), "English");
    // Notices have nothing to say, but are still shown.
    app->mainWindow()->buttonClicked(portRow(1).query);
    // One empty string, not an empty vector: the notice was shown once, without text.
    EXPECT_EQ(presenter.notices, std::vector<std::string>{""});
}

TEST_F(StartUp, TheTimerRunsEveryHundredMillisecondsAndLowersTheCountdown) {
    dir.addShippedLanguages();
    CurrentDir here(dir.path());
    start();
    MainWindow* window = app->mainWindow();
    EXPECT_EQ(window->timer()->interval(), 100);
    EXPECT_FALSE(window->timer()->isActive()) << "nothing to count down: an idle window does not wake";
    window->link().countdown().rearm();
    window->wakeTimer();
    EXPECT_TRUE(window->timer()->isActive());
    // Ticks are made by direct calls, so the test does not wait for real time. The first leaves 39
    // and the loop makes the other kRearmTicks - 1, which brings the value to 0; 40 ticks of 100
    // ms come to 4 seconds.
    window->timerTick();
    EXPECT_EQ(window->link().countdown().value(), 39);
    for (int i = 1; i < InactivityCountdown::kRearmTicks; ++i) {
        EXPECT_TRUE(window->timer()->isActive()) << i;
        window->timerTick();
    }
    EXPECT_TRUE(window->link().countdown().expired());
    EXPECT_FALSE(window->timer()->isActive()) << "the countdown ran out: the timer stops";
    // Ticks after the end must leave the value at 0 rather than take it below.
    for (int i = 0; i < 50; ++i) window->timerTick();
    EXPECT_EQ(window->link().countdown().value(), 0);
}

TEST_F(StartUp, ClosingTheWindowEndsTheRun) {
    dir.addShippedLanguages();
    CurrentDir here(dir.path());
    start();
    MainWindow* window = app->mainWindow();
    // Queued before run(), the key press is delivered once the event loop turns. The window is
    // gone when run() returns, so the pointer must not be used after that.
    QTimer::singleShot(0, window, [window] { QTest::keyClick(window, Qt::Key_Escape); });
    EXPECT_EQ(app->run(), 0);
    EXPECT_EQ(app->mainWindow(), nullptr);
}

// The language file is read on a thread of its own: a window that starts before it has been read
// (here at once, with no wait at all) takes the language's texts once it has, and its language
// list waits meanwhile.
TEST_F(StartUp, AWindowStartedBeforeItsLanguageIsReadTakesItsTextsOnceRead) {
    dir.addShippedLanguages();
    writeProfileString(dir.settingsPath(), "Setting", "Language", "Chinese");
    // A large language file: the padding comes before the texts.
    std::string big = "[Setting]\nLanguage=Large\n[String]\n";
    for (int i = 0; i < 20000; ++i) big += "IDD_PAD_" + std::to_string(i) + "=padding\n";
    dir.write(QStringLiteral("Language/Large.ini"), big);
    CurrentDir here(dir.path());
    ASSERT_TRUE(here.ok());
    Application::Options options;
    options.presenter = &presenter;
    options.pause = [](int) {};
    // With no wait, prepareWindow() does not hold the window back for the texts. That is why the
    // options are built here instead of going through start().
    options.languageWait = std::chrono::milliseconds(0);
    app = std::make_unique<Application>(std::move(options));
    app->prepareWindow();
    MainWindow* window = app->mainWindow();
    ASSERT_NE(window, nullptr);
    const std::string chinese = dir.path(QStringLiteral("Language/Chinese.ini")).toStdString();
    // Nothing asserts that the language is still pending beforehand, so the test holds whichever
    // of the two threads is quicker.
    EXPECT_TRUE(waitFor([&] { return !window->languagePending(); }, std::chrono::seconds(60)));
    EXPECT_EQ(text(C::OpenButton), readProfileString(chinese, "String", "IDD102_1005"));
    EXPECT_EQ(window->windowTitle().toStdString(), readProfileString(chinese, "String", "IDD102_Title"));
    EXPECT_TRUE(window->list(C::LanguageList)->isEnabled());
    EXPECT_EQ(window->list(C::LanguageList)->currentText(), QString::fromUtf8("中文"));
}

}  // namespace
}  // namespace liftdesk::test
