// Query all, Set all, Save unit to file and Write file into unit: the real window against the
// simulated unit over a pseudo-terminal, through the real link, receive worker and unit client.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <memory>

#include "app/application.h"
#include "tests/support/qt/pty_unit_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/qt/window_test_support.h"
#include "ui/filled_text.h"
#include "ui/qt_translations.h"
#include "window/port_rows.h"
#include "tests/app/scripted_prompts.h"

namespace liftdesk::test {
namespace {

using C = ControlId;

class WholeUnit : public PtyUnitFixture {
protected:
    void startWindow() { app = startApp(presenter, &prompts); }
    void start(std::vector<std::string> unitOptions = {}) {
        startUnit(std::move(unitOptions));
        startWindow();
        openLink();
    }
    QString key(const char* k) const { return QString::fromStdString(longText(k)); }
    // Runs an operation to its end; returns the notice that reports it.
    std::string finish() {
        EXPECT_TRUE(waitFor([&] { return !window()->wholeUnitRunning(); }, std::chrono::seconds(60)));
        return presenter.notices.empty() ? std::string() : presenter.notices.back();
    }

    ScriptedPrompts prompts;
};

TEST_F(WholeUnit, ButtonsAreEnabledExactlyWhileTheLinkIsOpen) {
    start();
    EXPECT_TRUE(window()->control(C::QueryAllButton)->isEnabled());
    EXPECT_TRUE(window()->control(C::SetAllButton)->isEnabled());
    click(C::CloseButton);
    EXPECT_FALSE(window()->control(C::QueryAllButton)->isEnabled());
    EXPECT_FALSE(window()->control(C::SetAllButton)->isEnabled());
}

TEST_F(WholeUnit, SetAllThenQueryAllBringsEveryValueBack) {
    start();
    for (int port = 1; port <= kPortCount; ++port)
        window()->setControlText(portRow(port).floorBox, std::to_string(100 + port));
    window()->setControlText(portRow(5).floorBox, "12x");  // refused by its own check, nothing sent
    window()->list(C::DockingModeList)->setCurrentIndex(2);
    window()->list(C::SystemTypeList)->setCurrentIndex(1);
    // A box its own Set button would refuse is said before any question, and nothing is written.
    click(C::SetAllButton);
    ASSERT_TRUE(prompts.questions.empty());
    EXPECT_EQ(presenter.notices.back().rfind(key("IDD_WHOLE_REFUSED_FIRST").toStdString(), 0), 0u) << presenter.notices.back();
    EXPECT_NE(presenter.notices.back().find(app->catalog()->lookup("IDD_MESSAGE6", 999)), std::string::npos);
    window()->setControlText(portRow(5).floorBox, "");
    click(C::SetAllButton);
    ASSERT_EQ(prompts.questions.size(), 1u);
    // The two settings chosen and the 15 floors typed; the lists not changed are not named.
    EXPECT_NE(prompts.questions[0].find(filledText(key("IDD_WHOLE_CONFIRM_SET"), {{"{count}", QStringLiteral("17")}}).toStdString()), std::string::npos)
        << prompts.questions[0];
    EXPECT_EQ(prompts.questions[0].find(key("IDD_WHOLE_LEFT_OUT").toStdString()), std::string::npos)
        << prompts.questions[0];
    const std::string report = finish();
    EXPECT_NE(report.find(filledText(key("IDD_WHOLE_SET_DONE"), {{"{count}", QStringLiteral("17")}}).toStdString()), std::string::npos) << report;

    window()->clearPortBoxes();
    for (ControlId box : {C::DockingModeResultBox, C::SystemTypeResultBox}) window()->setControlText(box, "");
    click(C::QueryAllButton);
    const std::string queried = finish();
    EXPECT_NE(queried.find(filledText(key("IDD_WHOLE_QUERY_DONE"), {{"{count}", QStringLiteral("23")}}).toStdString()), std::string::npos) << queried;
    for (int port = 1; port <= kPortCount; ++port)
        EXPECT_EQ(text(portRow(port).floorBox), port == 5 ? "" : std::to_string(100 + port)) << port;
    EXPECT_EQ(text(C::DockingModeResultBox), window()->list(C::DockingModeList)->itemText(2).toStdString());
    EXPECT_EQ(text(C::SystemTypeResultBox), window()->list(C::SystemTypeList)->itemText(1).toStdString());
}

// In extension-number mode a port row is read by its ID: each row whose ID box holds an ID 1..16
// gets that extension's floor; the other rows are not asked at all, so their boxes keep their text.
TEST_F(WholeUnit, QueryAllInExtensionModeReadsTheFloorOfEachRowWithAnId) {
    dir.write(QStringLiteral("unit-state.ini"), "[Extension]\nID1=,,,,,16\nID2=21,,,99,99,,99,99\nID16=,,163\n");
    start({"--state", dir.path(QStringLiteral("unit-state.ini")).toStdString()});
    window()->list(C::PortFunctionList)->setCurrentIndex(3);  // the port function's last option: extension IDs
    click(C::PortFunctionSetButton);
    ASSERT_TRUE(
        waitFor([&] { return window()->extensionMode().load() && window()->control(portRow(1).idBox)->isEnabled(); }));

    struct Row {
        int port;
        const char* id;
        const char* before;
        const char* after;
    };
    const Row rows[] = {
        {1, "2", "", "21"},
        {2, "2", "stale", ""},  // read: extension 2 has no floor on port 2
        {3, "16", "", "163"},
        {4, "", "keep", "keep"},  // no ID: not read (extension 2 has floor 99 there)
        {5, "0", "keep", "keep"},  // IDs outside 1..16 are not read either
        {6, "1", "", "16"},
        {7, "17", "keep", "keep"},
        {8, "x2", "keep", "keep"},
    };
    const int readRows = 4;
    for (const Row& row : rows) {
        window()->setControlText(portRow(row.port).idBox, row.id);
        window()->setControlText(portRow(row.port).floorBox, row.before);
    }
    click(C::QueryAllButton);
    const std::string report = finish();
    EXPECT_NE(report.find(filledText(key("IDD_WHOLE_QUERY_DONE"), {{"{count}", QString::number(static_cast<int>(kSettingCount) + readRows)}}).toStdString()),
              std::string::npos)
        << report;
    EXPECT_TRUE(window()->extensionMode().load());
    for (const Row& row : rows) {
        EXPECT_EQ(text(portRow(row.port).floorBox), row.after) << "port " << row.port;
        EXPECT_EQ(text(portRow(row.port).idBox), row.id) << "port " << row.port;
    }
    for (int port = 9; port <= kPortCount; ++port) EXPECT_EQ(text(portRow(port).floorBox), "") << "port " << port;
}

// A unit already set to extension IDs while the window still shows floors: the port function is
// read first and switches the window, so the floors are then read as extension floors of the rows
// that hold an ID, never as the plain floors of the ports shown in boxes that now mean another thing.
TEST_F(WholeUnit, QueryAllOfAUnitInExtensionModeReadsFloorsInTheModeItFinds) {
    dir.write(QStringLiteral("unit-state.ini"),
              "[Unit]\nPortFunction=4\n[Floors]\nPort1=11\nPort2=22\nPort3=33\n[Extension]\nID5=51,,53\n");
    start({"--state", dir.path(QStringLiteral("unit-state.ini")).toStdString()});
    // Asked at Open: the rows carry IDs before any floor is read.
    ASSERT_TRUE(window()->extensionMode().load()) << "the port function read from the unit switches the window";
    EXPECT_TRUE(window()->control(portRow(1).idBox)->isEnabled());
    click(C::QueryAllButton);
    const std::string report = finish();
    ASSERT_TRUE(window()->extensionMode().load());
    // It says that no extension floor was read, and why.
    EXPECT_NE(report.find(key("IDD_WHOLE_EXT_NONE_READ").toStdString().substr(0, 40)), std::string::npos) << report;
    // The ID boxes were empty (disabled in floor mode): no row names an extension, so no floor is
    // read, and no box shows a port's plain floor (11, 22, 33) as if it were an extension's.
    EXPECT_NE(report.find(filledText(key("IDD_WHOLE_QUERY_DONE"), {{"{count}", QString::number(static_cast<int>(kSettingCount))}}).toStdString()), std::string::npos)
        << report;
    for (int port = 1; port <= kPortCount; ++port) EXPECT_EQ(text(portRow(port).floorBox), "") << "port " << port;

    // With IDs in place, the next Query all reads the extension floors of those rows.
    window()->setControlText(portRow(1).idBox, "5");
    window()->setControlText(portRow(3).idBox, "5");
    click(C::QueryAllButton);
    finish();
    EXPECT_EQ(text(portRow(1).floorBox), "51");
    EXPECT_EQ(text(portRow(3).floorBox), "53");
}

TEST_F(WholeUnit, SaveWriteIntoAFreshUnitAndSaveAgainGivesTheSameBytes) {
    start();
    for (int port = 1; port <= kPortCount; port += 3)
        window()->setControlText(portRow(port).floorBox, std::to_string(port * 7));
    click(C::SetAllButton);
    finish();
    prompts.file = dir.path(QStringLiteral("a.ini")).toStdString();
    window()->saveUnitToFile();
    finish();
    const std::string first = readFile(prompts.file);
    ASSERT_NE(first.find("[floors]"), std::string::npos) << first;

    app.reset();
    startUnit();
    startWindow();
    openLink();
    window()->writeFileIntoUnit();
    const std::string written = finish();
    EXPECT_TRUE(prompts.differences.empty());
    EXPECT_NE(written.find(key("IDD_WHOLE_WRITTEN").left(10).toStdString()), std::string::npos) << written;
    prompts.file = dir.path(QStringLiteral("b.ini")).toStdString();
    window()->saveUnitToFile();
    finish();
    EXPECT_EQ(readFile(prompts.file), first);
}

TEST_F(WholeUnit, AFileThatDoesNotCheckOutWritesNothing) {
    start();
    prompts.file = dir.path(QStringLiteral("bad.ini")).toStdString();
    QFile f(QString::fromStdString(prompts.file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[floors]\nport3=12a\n");
    f.close();
    window()->writeFileIntoUnit();
    finish();  // the file is read off the window's thread; no job follows it
    EXPECT_FALSE(window()->wholeUnitRunning());
    ASSERT_FALSE(presenter.notices.empty());
    EXPECT_NE(presenter.notices.back().find(key("IDD_WHOLE_BADFILE").left(8).toStdString()), std::string::npos);
}

// Why a file does not check out is told in the window's language, with the line, key or value at fault.
TEST_F(WholeUnit, AFileThatDoesNotCheckOutIsExplainedInTheWindowsLanguage) {
    const struct {
        const char* language;  // its name in the list as the window shows it then
        const char* profile;
        const char* says;  // after "FILE: "
    } rows[] = {
        {"English", "[floors]\nport3=12a\n",
         "[floors] port3: floor '12a' is not allowed; a floor is 1 to 5 digits (0 to 9), or empty for no floor."},
        {"Chinese", "[floors]\nport3=12a\n",
         "[floors] port3：楼层“12a”无效；楼层为 1 至 5 位数字（0 至 9），留空表示没有楼层。"},
        {"中文", "[settings]\ncall=1\nCall=2\n", "第 3 行：“Call”在 [settings] 中再次出现（首次出现在第 2 行）；每个值只能给出一次。"},
    };
    start();
    prompts.file = dir.path(QStringLiteral("bad.ini")).toStdString();
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.language) + " " + row.profile);
        pickLanguage(*window(), QString::fromUtf8(row.language));
        QFile f(QString::fromStdString(prompts.file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(row.profile);
        f.close();
        const std::size_t before = presenter.notices.size();
        window()->writeFileIntoUnit();
        finish();  // the file is read off the window's thread; no job follows it
        EXPECT_FALSE(window()->wholeUnitRunning());
        ASSERT_GT(presenter.notices.size(), before);
        const QString reason = QString::fromStdString(prompts.file + ": ") + QString::fromUtf8(row.says);
        EXPECT_EQ(presenter.notices.back(), filledText(key("IDD_WHOLE_BADFILE"), {{"{why}", reason}}).toStdString());
    }
}

// Why a file cannot be read or saved is told in the window's language, naming the file.
TEST_F(WholeUnit, AFileThatCannotBeReadOrSavedIsExplainedInTheWindowsLanguage) {
    const struct {
        const char* language;  // its name in the list as the window shows it then
        bool save;           // Save unit to file into a folder; else Write file into unit from a missing file
        const char* says;    // after the file's name
        const char* notice;  // the key of the notice the reason follows
    } rows[] = {
        {"English", false, " does not exist.", "IDD_WHOLE_UNREADABLE"},
        {"Chinese", false, " 不存在。", "IDD_WHOLE_UNREADABLE"},
        {"中文", true, " 是文件夹，不是文件。", "IDD_WHOLE_SAVEFAILED"},
    };
    start();
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.language) + (row.save ? " save" : " write"));
        pickLanguage(*window(), QString::fromUtf8(row.language));
        prompts.file = dir.path(QStringLiteral("none.ini")).toStdString();
        const std::size_t before = presenter.notices.size();
        if (row.save) {
            ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("folder.ini")));
            prompts.file = dir.path(QStringLiteral("folder.ini")).toStdString();
            window()->saveUnitToFile();
            finish();
        } else {
            window()->writeFileIntoUnit();
            finish();  // the file is read off the window's thread; no job follows it
            EXPECT_FALSE(window()->wholeUnitRunning());
        }
        ASSERT_GT(presenter.notices.size(), before);
        const std::string reason = prompts.file + row.says;
        EXPECT_NE(presenter.notices.back().find(filledText(key(row.notice), {{"{why}", QString::fromStdString(reason)}}).toStdString()),
                  std::string::npos)
            << presenter.notices.back();
    }
}

TEST_F(WholeUnit, CancelStopsAfterTheValueInFlightAndTheLinkStaysUsable) {
    start({"--delay-ms", "30"});
    click(C::QueryAllButton);
    ASSERT_TRUE(window()->wholeUnitRunning());
    ASSERT_TRUE(waitFor([&] { return window()->wholeUnitProgress()->value() >= 2; }));
    window()->cancelWholeUnit();
    const std::string report = finish();
    EXPECT_NE(report.find(key("IDD_WHOLE_CANCELLED").left(6).toStdString()), std::string::npos) << report;
    EXPECT_TRUE(window()->link().isOpen());
    EXPECT_TRUE(window()->control(C::QueryAllButton)->isEnabled());
    // The line is the window's again: a single Query answers into its box.
    window()->setControlText(portRow(1).floorBox, "sync");
    click(portRow(1).query);
    EXPECT_TRUE(waitFor([&] { return text(portRow(1).floorBox) != "sync"; }));
}

TEST_F(WholeUnit, AUnitKilledMidwayIsReportedAndWhatWasReadIsKept) {
    start({"--delay-ms", "30"});
    click(C::QueryAllButton);
    ASSERT_TRUE(waitFor([&] { return window()->wholeUnitProgress() && window()->wholeUnitProgress()->value() >= 3; }));
    unit->stop(SIGKILL);
    const std::string report = finish();
    const bool lost = report.find(key("IDD_WHOLE_LINELOST").left(8).toStdString()) != std::string::npos;
    const bool silent = report.find(key("IDD_WHOLE_NOANSWER").left(8).toStdString()) != std::string::npos;
    EXPECT_TRUE(lost || silent) << report;
    if (silent) {
        EXPECT_FALSE(text(C::DockingModeResultBox).empty());  // the first answers stay in their boxes
    } else {
        // Read on a link now gone: no longer shown as read, the list's value marked as of an earlier link.
        ASSERT_TRUE(waitFor([&] { return !window()->link().isOpen(); }, std::chrono::seconds(30)));
        EXPECT_TRUE(text(C::DockingModeResultBox).empty());
        EXPECT_EQ(window()->markerOf(C::DockingModeList).toStdString(), longText("IDD_MARK_STALE"));
    }
}

// The window's files are liftctl's profiles, both ways.
TEST_F(WholeUnit, AWindowSavedFileAppliesWithLiftctlAndTheReverse) {
    start();
    for (int port = 2; port <= kPortCount; port += 5)
        window()->setControlText(portRow(port).floorBox, std::to_string(port * 11));
    click(C::SetAllButton);
    finish();
    prompts.file = dir.path(QStringLiteral("window.ini")).toStdString();
    window()->saveUnitToFile();
    finish();
    click(C::CloseButton);  // the line is liftctl's now, once the link's thread has closed it
    settleLink(*window());
    ASSERT_FALSE(window()->link().isOpen());

    auto liftctl = [&](const QStringList& args) {
        QProcess run;
        // Its journal of writes goes to the test's folder, not the user's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_STATE_HOME"), dir.path(QStringLiteral("state")));
        run.setProcessEnvironment(environment);
        run.start(QStringLiteral(LIFTCTL_PATH), QStringList{QStringLiteral("--port"), QStringLiteral("./unit")} + args);
        EXPECT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    };
    liftctl({QStringLiteral("apply"), QString::fromStdString(prompts.file)});
    const std::string byLiftctl = dir.path(QStringLiteral("liftctl.ini")).toStdString();
    liftctl({QStringLiteral("dump"), QString::fromStdString(byLiftctl)});
    EXPECT_EQ(readFile(byLiftctl), readFile(prompts.file));

    openLink();
    prompts.file = byLiftctl;
    window()->writeFileIntoUnit();
    const std::string written = finish();
    EXPECT_TRUE(prompts.differences.empty());
    EXPECT_NE(written.find(key("IDD_WHOLE_WRITTEN").left(10).toStdString()), std::string::npos) << written;
}

// A file that lists fewer extension floors than the unit holds: before anything is written the
// question says what it writes and what it deletes (the list on request), counted as liftctl's
// apply counts it (an emptied port whose floor the unit does not hold deletes nothing); Cancel writes nothing,
// OK writes and says how many were deleted. A time the unit keeps otherwise is said, and is a
// difference afterwards, not "all equal".
TEST_F(WholeUnit, WritingAFileSaysBeforehandWhatItDeletes) {
    dir.write(QStringLiteral("unit-state.ini"), "[Unit]\nPortFunction=4\n[Floors]\nPort2=22\n[Extension]\nID1=5,6\nID3=,,,7\n");
    start({"--state", dir.path(QStringLiteral("unit-state.ini")).toStdString()});
    prompts.file = dir.path(QStringLiteral("few.ini")).toStdString();
    dir.write(QStringLiteral("few.ini"),
              "[settings]\nfunction=ext-setting\nunlock1=17\n[floors]\nport2=\nport3=\n[extensions]\nid1.port1=5\n");
    auto unitHolds = [&](const char* line) {
        prompts.file = dir.path(QStringLiteral("check.ini")).toStdString();
        window()->saveUnitToFile();
        finish();
        prompts.file = dir.path(QStringLiteral("few.ini")).toStdString();
        return readFile(dir.path(QStringLiteral("check.ini")).toStdString()).find(line) != std::string::npos;
    };

    prompts.confirmWrites = false;
    window()->writeFileIntoUnit();
    finish();
    ASSERT_EQ(prompts.writeQuestions.size(), 1u);
    const std::string& question = prompts.writeQuestions.front();
    EXPECT_NE(question.find("few.ini"), std::string::npos) << question;
    EXPECT_NE(question.find("It writes 3 values and deletes 3: 1 port floors the file leaves empty and 2 extension "
                            "floors the unit holds that the file does not list."),
              std::string::npos)
        << question;
    EXPECT_NE(question.find("Unlock time 1: 17 s is stored as 15 s."), std::string::npos) << question;
    const std::string& details = prompts.writeDetails.front();
    for (const char* row : {"Port 2 floor: 22", "Port 2, ID 1 floor: 6", "Port 4, ID 3 floor: 7"})
        EXPECT_NE(details.find(row), std::string::npos) << row << " in " << details;
    EXPECT_EQ(details.find("Port 3 floor"), std::string::npos) << details;
    EXPECT_TRUE(unitHolds("id3.port4=7"));
    EXPECT_TRUE(unitHolds("port2=22"));

    prompts.confirmWrites = true;
    window()->writeFileIntoUnit();
    const std::string report = finish();
    EXPECT_NE(report.find("2 extension floors the file does not list were deleted."), std::string::npos) << report;
    EXPECT_EQ(report.find(key("IDD_WHOLE_WRITTEN").left(30).toStdString() + "all equal"), std::string::npos) << report;
    ASSERT_EQ(prompts.differences.size(), 1u);
    EXPECT_EQ(prompts.differences.front().what, "Unlock time 1: 17 s is stored as 15 s.");
    EXPECT_EQ(prompts.differences.front().fileValue, "17");
    EXPECT_EQ(prompts.differences.front().unitValue, "15");
    EXPECT_FALSE(unitHolds("id3.port4=7"));
    EXPECT_FALSE(unitHolds("port2=22"));
}

// The differences table names each row in words, in the window's language.
TEST_F(WholeUnit, DifferencesNameTheirRowsInWords) {
    startUnit();
    startWindow();
    const struct {
        const char* language;
        const char* section;
        const char* key;
        const char* words;
    } rows[] = {
        {"English", "floors", "port15", "Port 15 floor"},
        {"English", "extensions", "id2.port5", "Port 5, ID 2 floor"},
        {"English", "settings", "unlock1", "Unlock time 1"},
        {"Chinese", "floors", "port15", "端口 15 楼层"},
        {"中文", "extensions", "id2.port5", "端口 5、分机 2 楼层"},
    };
    for (const auto& row : rows) {
        pickLanguage(*window(), QString::fromUtf8(row.language));
        EXPECT_EQ(window()->differenceRowName(row.section, row.key).toStdString(), row.words);
    }
}

// A file with bad lines lists each of them with its number; a UTF-16 file is named as such,
// and no notice is cut short at a NUL.
TEST_F(WholeUnit, AFileWithBadLinesListsEachOfThem) {
    start();
    prompts.file = dir.path(QStringLiteral("bad.ini")).toStdString();
    dir.write(QStringLiteral("bad.ini"), "[floors]\nport1=1\nnonsense\nport2=2\nmore nonsense\n[floors\n");
    window()->writeFileIntoUnit();
    finish();
    ASSERT_FALSE(presenter.notices.empty());
    const std::string notice = presenter.notices.back();
    for (const char* line : {"Line 3: 'nonsense'", "Line 5: 'more nonsense'", "Line 6: '[floors'"})
        EXPECT_NE(notice.find(line), std::string::npos) << line << " in " << notice;
    EXPECT_TRUE(prompts.writeQuestions.empty());

    QFile utf16(QString::fromStdString(prompts.file));
    ASSERT_TRUE(utf16.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QString text = QStringLiteral("[floors]\nport1=1\n");
    utf16.write("\xFF\xFE", 2);
    utf16.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    utf16.close();
    window()->writeFileIntoUnit();
    finish();
    EXPECT_EQ(presenter.notices.back(), prompts.file + " is UTF-16 text, which a profile cannot be; nothing was written. "
                                                       "Save it as UTF-8 and try again.");
    EXPECT_TRUE(prompts.writeQuestions.empty());

    // A file named with an escape sequence and a newline is named escaped in the notice.
    prompts.file = dir.path(QStringLiteral("bad")).toStdString() + "\x1b[2J\n.ini";
    writeFile(prompts.file, "[floors]\nnonsense\n");
    window()->writeFileIntoUnit();
    finish();
    EXPECT_NE(presenter.notices.back().find(dir.path(QStringLiteral("bad")).toStdString() + "\\x1b[2J\\n.ini: Line 2"),
              std::string::npos)
        << presenter.notices.back();
    prompts.file = dir.path(QStringLiteral("bad.ini")).toStdString();

    // A binary file, NULs and all, is what liftctl says of it.
    const char binary[] = "\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\xFF\xFF\x80\x81\0\0";
    dir.write(QStringLiteral("bad.ini"), std::string(binary, sizeof binary - 1));
    window()->writeFileIntoUnit();
    finish();
    EXPECT_EQ(presenter.notices.back(), "The file could not be read; nothing was written: " + prompts.file +
                                            " is neither UTF-8 nor GB18030 text.");
    EXPECT_TRUE(prompts.writeQuestions.empty());
}

// Save unit to file never replaces the program's own settings file, a language file or a file that
// is not a unit profile, and says why; a name without an extension gets ".ini".
TEST_F(WholeUnit, SavingRefusesFilesThatAreNotProfiles) {
    start();
    dir.write(QStringLiteral("notes.txt"), "[Notes]\nkeep=me\n");
    const struct {
        QString file;
        const char* says;
    } rows[] = {
        {dir.path(QStringLiteral("setting.ini")), " is this program's own settings file"},
        {dir.path(QStringLiteral("Language/English.ini")), " is a language file of this program"},
        {dir.path(QStringLiteral("notes.txt")), " holds something other than a unit profile"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file.toStdString());
        const std::string before = readFile(row.file.toStdString());
        prompts.file = row.file.toStdString();
        window()->saveUnitToFile();
        finish();
        ASSERT_FALSE(presenter.notices.empty());
        EXPECT_EQ(presenter.notices.back().rfind(prompts.file + row.says, 0), 0u) << presenter.notices.back();
        EXPECT_EQ(readFile(row.file.toStdString()), before);
    }
    prompts.file = dir.path(QStringLiteral("unit one")).toStdString();
    window()->saveUnitToFile();
    finish();
    EXPECT_NE(readFile(prompts.file + ".ini").find("[floors]"), std::string::npos);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(prompts.file)));
}

// The file items sit in the window's menu bar with their shortcuts, in the window's language; with
// the link closed they say why they do nothing.
TEST_F(WholeUnit, FileItemsAreInTheMenuBarAndSayWhyTheyWaitForTheLink) {
    startUnit();
    startWindow();
    auto* bar = window()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisibleTo(window()));
    std::map<QString, QString> shortcuts;
    for (QAction* menu : bar->actions())
        for (QAction* item : menu->menu()->actions()) shortcuts[item->text()] = item->shortcut().toString();
    EXPECT_EQ(shortcuts[key("IDD_MENU_SAVE_UNIT")], QStringLiteral("Ctrl+S"));
    EXPECT_EQ(shortcuts[key("IDD_MENU_WRITE_FILE")], QStringLiteral("Ctrl+O"));
    EXPECT_EQ(shortcuts[key("IDD_MENU_ABOUT")], QStringLiteral("F1"));

    for (auto [language, save] : {std::pair{"English", true}, std::pair{"Chinese", false}}) {
        pickLanguage(*window(), QString::fromUtf8(language));
        EXPECT_EQ(bar->actions().front()->text(), key("IDD_MENU_FILE"));
        const std::size_t before = presenter.notices.size();
        if (save)
            window()->saveUnitToFile();
        else
            window()->writeFileIntoUnit();
        ASSERT_EQ(presenter.notices.size(), before + 1);
        QString item = key(save ? "IDD_MENU_SAVE_UNIT" : "IDD_MENU_WRITE_FILE");
        item.remove(QLatin1Char('&')).remove(QStringLiteral("..."));
        EXPECT_EQ(QString::fromStdString(presenter.notices.back()),
                  key("IDD_FILES_LINK_CLOSED").replace(QStringLiteral("{action}"), item));
    }
}

// Qt's own dialogs speak the window's language, switched live with it.
TEST_F(WholeUnit, QtsOwnDialogsFollowTheWindowsLanguage) {
    startUnit();
    startWindow();
    if (!QFileInfo::exists(QtTranslations::folder() + QStringLiteral("/qtbase_zh_CN.qm")))
        GTEST_SKIP() << "Qt's Chinese translations are not installed (Debian qt6-translations-l10n)";
    auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    pickLanguage(*window(), QStringLiteral("Chinese"));
    EXPECT_EQ(cancel(), QString::fromUtf8("取消"));
    pickLanguage(*window(), QString::fromUtf8("英语"));
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
}

// A write that gets no fitting answer to its first request says what failed, not "0 of 0 values".
TEST_F(WholeUnit, AWriteThatGotNothingDoneSaysWhatFailed) {
    start({"--silent"});
    prompts.file = dir.path(QStringLiteral("p.ini")).toStdString();
    dir.write(QStringLiteral("p.ini"), "[floors]\nport1=12\n");
    window()->writeFileIntoUnit();
    const std::string report = finish();
    // Unknown, never "nothing was done": the unit may have taken it. Named in the window's words.
    EXPECT_EQ(report.rfind(key("IDD_WHOLE_NOANSWER_FIRST_WRITE").toStdString(), 0), 0u) << report;
    EXPECT_EQ(report.find("0 of 0"), std::string::npos) << report;
    EXPECT_EQ(report.find("nothing was done"), std::string::npos) << report;
    EXPECT_NE(report.find("Port 1 floor \u2192 12"), std::string::npos) << report;
    EXPECT_EQ(report.find("set floor"), std::string::npos) << report;
}

// The file is read and checked off the window's thread: the call returns before anything is known
// of it, the window keeps answering, and the verdict comes once the reading has ended.
TEST_F(WholeUnit, AProfileIsReadOffTheWindowsThread) {
    start();
    prompts.file = dir.path(QStringLiteral("large.ini")).toStdString();
    std::string large = "[floors]\n";
    for (int i = 0; i < 60000; ++i) large += "; padding line " + std::to_string(i) + "\n";
    large += "port1=x\n";
    dir.write(QStringLiteral("large.ini"), large);
    const std::size_t before = presenter.notices.size();
    window()->writeFileIntoUnit();
    EXPECT_EQ(presenter.notices.size(), before);
    EXPECT_TRUE(window()->wholeUnitRunning());
    EXPECT_FALSE(window()->control(C::QueryAllButton)->isEnabled());
    finish();
    ASSERT_EQ(presenter.notices.size(), before + 1);
    EXPECT_NE(presenter.notices.back().find("port1: floor 'x' is not allowed"), std::string::npos) << presenter.notices.back();
    EXPECT_TRUE(window()->control(C::QueryAllButton)->isEnabled());
}

// A damaged, noisy or slow line never puts a value into the wrong box.
class WholeUnitOnABadLine : public WholeUnit, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(WholeUnitOnABadLine, QueryAllPutsEveryValueInItsOwnBox) {
    start(GetParam());
    for (int port = 1; port <= kPortCount; ++port)
        window()->setControlText(portRow(port).floorBox, std::to_string(port));
    click(C::SetAllButton);
    finish();
    window()->clearPortBoxes();
    click(C::QueryAllButton);
    finish();
    for (int port = 1; port <= kPortCount; ++port) {
        const std::string shown = text(portRow(port).floorBox);
        // An unanswered query leaves its box empty; a filled box holds its own port's floor.
        if (!shown.empty()) {
            EXPECT_EQ(shown, std::to_string(port)) << port;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, WholeUnitOnABadLine,
                         ::testing::Values(std::vector<std::string>{"--corrupt-every", "5"},
                                           std::vector<std::string>{"--noise", "16"},
                                           std::vector<std::string>{"--delay-ms", "40"}));

}  // namespace
}  // namespace liftdesk::test
