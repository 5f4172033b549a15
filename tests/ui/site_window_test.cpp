// The site window: a site file's units in a table, read at once off the window's thread (simulated
// units behind TCP converters on loopback, one missing), with progress, Cancel and Refresh; a unit
// chosen by double-click or Enter; the commissioning record saved as PDF (checked by its text and
// fonts, and rendered to PNG to be looked at) and HTML, in English and Chinese; the keyboard.
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "files/ini_file.h"
#include "tests/support/child_process.h"
#include "tests/support/network_unit.h"
#include "tests/support/qt/window_test_support.h"
#include "ui/site_record_pdf.h"
#include "ui/main_window.h"
#include "ui/site_window.h"

namespace liftdesk {
namespace {

using test::waitFor;

// Drives the site window from a site file to its table, detail, status line and saved record.
// SiteWindowTest supplies the language catalog, scratch folders and windows with a fixed clock;
// SiteWindowUnits adds two simulated units and a site file whose profiles come from a first
// reading of them. A reading ends with the refreshed signal, so the tests start one, wait for that
// signal and then look at the cells. Tests that need a silent or missing line pass their own
// openLine instead of using the simulated units.
QString cell(const SiteWindow& window, int row, int column) {
    return window.table()->item(row, column)->text();
}

// Gives null when the window has no child of that type and name. The callers use the result
// unchecked, so renaming a widget in the window means renaming it here.
template <typename T>
T* child(const SiteWindow& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}

QPushButton* button(const SiteWindow& window, const char* name) {
    return child<QPushButton>(window, name);
}

// The program's output, for pdftotext and pdffonts.
std::string outputOf(std::vector<std::string> argv, const std::string& dir) {
    // A tool that cannot be started gives an empty string, which then fails the caller's search
    // for text. Calls for one folder share tool.out and tool.err, so they have to run one after
    // another.
    test::ChildProcess child;
    const std::string out = dir + "/tool.out";
    if (!child.start(std::move(argv), out, dir + "/tool.err")) return {};
    child.wait();
    return child.out();
}

// A window over the shipped language files, in `language`.
class SiteWindowTest : public testing::Test {
protected:
    // The language is a constructor argument so that a derived fixture can choose it, and SetUp
    // stays free for the simulated units.
    explicit SiteWindowTest(const std::string& language = "English") {
        work_.addShippedLanguages();
        catalog_ = std::make_unique<LanguageCatalog>(work_.settingsPath(), work_.languageDir());
        catalog_->selectLanguage(language);
    }

    // The timeout replaces whatever the caller set, while a clock the caller supplies is kept.
    std::unique_ptr<SiteWindow> makeWindow(SiteWindow::Options options = {}) {
        // A generous wait: a loaded machine's simulated unit still answers within it.
        options.reading.timeoutMs = 2000;
        // A fixed time makes the record repeatable; the record test looks for exactly this text.
        if (!options.now) options.now = [] { return std::string("2026-12-18 14:03"); };
        return std::make_unique<SiteWindow>(*catalog_, std::move(options));
    }

    std::string writeFile(const std::string& name, const std::string& text) {
        return dir_.write(name, text);
    }

    // Opens the site and waits for its first reading to end.
    static bool openAndRead(SiteWindow& window, const std::string& path) {
        // The spy is attached before the site is opened, so the end of a quick reading cannot be
        // missed.
        QSignalSpy done(&window, &SiteWindow::refreshed);
        // A refused file starts no reading to wait for, so this returns at once.
        if (!window.openSite(path)) return false;
        return waitFor([&] { return done.count() > 0; });
    }

    // The order matters: the catalog is built from paths in work_ and is destroyed before it. dir_
    // belongs to the base class, so it exists before SiteWindowUnits starts its units in it and is
    // still there when they are destroyed.
    test::WorkDir work_;
    test::ScratchDir dir_;
    std::unique_ptr<LanguageCatalog> catalog_;
};

TEST_F(SiteWindowTest, RefusesASiteFileNamingItsLine) {
    auto window = makeWindow();
    const std::string path =
        writeFile("site.ini", "[Site]\nName=A\n[Unit Lobby]\nProt=/dev/ttyUSB0\n");
    // The unknown key stands on the fourth line of the text above, counting both section headers,
    // and the message has to give that number.
    EXPECT_FALSE(window->openSite(path));
    const QString status = child<QLabel>(*window, "siteStatus")->text();
    EXPECT_TRUE(status.contains(QStringLiteral("Line 4: unknown key 'Prot' in [Unit Lobby]")))
        << status.toStdString();
    // After a refusal there are no rows, and with no site there is nothing to refresh or record.
    EXPECT_EQ(window->table()->rowCount(), 0);
    EXPECT_FALSE(button(*window, "refreshButton")->isEnabled());
    EXPECT_FALSE(button(*window, "recordButton")->isEnabled());
}

// Simulated units behind TCP converters: one holds its profile, one differs from it in one floor,
// one port leads nowhere.
class SiteWindowUnits : public SiteWindowTest {
protected:
    explicit SiteWindowUnits(const std::string& language = "English") : SiteWindowTest(language) {}

    void SetUp() override {
        // The name is what goes into the site file as Port, so with an empty one the set-up ends
        // here and shows the unit's log. A failed ASSERT in SetUp also keeps the test body from
        // running.
        ASSERT_FALSE(lobby_.name().empty()) << lobby_.log();
        ASSERT_FALSE(hall_.name().empty()) << hall_.log();
        // The profiles: what each unit holds as read, the hall's with one floor changed.
        auto window = makeWindow();
        // No Profile is given here, because the profiles are made from what this reading finds.
        const std::string bare =
            writeFile("bare.ini", "[Unit L]\nPort=" + lobby_.name() +
                                      "\n[Unit H]\nPort=" + hall_.name() + "\n");
        ASSERT_TRUE(openAndRead(*window, bare));
        // held is dereferenced below, so both units must have answered first.
        ASSERT_TRUE(window->states()[0].answers());
        ASSERT_TRUE(window->states()[1].answers());
        // Saved exactly as read, so the lobby's unit matches its profile in the tests.
        ASSERT_TRUE(window->states()[0].held->toIni().saveAtomic(dir_.file("lobby.ini")));
        writeFile("profiles/readme.txt", "the hall's profile\n");
        IniDocument hall = window->states()[1].held->toIni();
        // The unit holds no floor for port3, so this one change yields the single difference the
        // tests count.
        hall.set("floors", "port3", "7");
        ASSERT_TRUE(hall.saveAtomic(dir_.file("profiles/hall.ini")));
        // Each unit covers one case. The lobby has no Baud and is shown at 9600, the hall sets
        // 19200, and the garage has no profile and a port that leads nowhere. The profile paths
        // are relative to the folder of the site file.
        site_ = writeFile("tower.ini",
                          std::string("[Site]\nName=Tower A 塔楼\nTechnician=Li Wei 李伟\n") +
                              "[Unit Lobby]\nPort=" + lobby_.name() +
                              "\nProfile=lobby.ini\nLocation=Ground floor\n" +
                              "[Unit 大堂]\nPort=" + hall_.name() +
                              "\nBaud=19200\nProfile=profiles/hall.ini\nLocation=一楼\n" +
                              "[Unit Garage]\nPort=" + test::kMissingPort + "\nLocation=B1\n");
    }

    // The units start while the fixture is constructed, before SetUp asks for their names.
    // GoogleTest builds a new fixture for each test, so a test may stop a unit without disturbing
    // the others.
    test::NetworkUnit lobby_{dir_, "lobby"};
    test::NetworkUnit hall_{dir_, "hall"};
    std::string site_;
};

TEST_F(SiteWindowUnits, ShowsEachUnitsStateWithItsReason) {
    auto window = makeWindow();
    QSignalSpy done(window.get(), &SiteWindow::refreshed);
    ASSERT_TRUE(window->openSite(site_));
    // Checked straight after openSite with no wait between: opening a site starts its reading by
    // itself.
    EXPECT_TRUE(window->refreshing());
    EXPECT_FALSE(button(*window, "refreshButton")->isEnabled()) << "one reading at a time";
    EXPECT_TRUE(button(*window, "cancelButton")->isEnabled());
    // The window is never shown in this test, so isVisible would be false for each child.
    // isVisibleTo asks whether the bar would appear if the window did.
    EXPECT_TRUE(child<QProgressBar>(*window, "siteProgress")->isVisibleTo(window.get()));
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));

    ASSERT_EQ(window->table()->rowCount(), 3);
    const struct {
        int row;
        const char* name;
        const char* location;
        std::string line;
        const char* state;
        std::string reason;  // in the tooltip and the detail
    } rows[] = {
        {0, "Lobby", "Ground floor", lobby_.name() + " at 9600 bit/s",
         "answers, matches its profile", "Profile: lobby.ini"},
        {1, "大堂", "一楼", hall_.name() + " at 19200 bit/s",
         "answers, 1 value(s) differ from its profile",
         "[floors] port3: the unit holds no floor, the profile says 7"},
        {2, "Garage", "B1", std::string(test::kMissingPort) + " at 9600 bit/s", "no answer",
         std::string("There is no device ") + test::kMissingDevice},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cell(*window, row.row, 0).toStdString(), row.name);
        EXPECT_EQ(cell(*window, row.row, 1).toStdString(), row.location);
        EXPECT_EQ(cell(*window, row.row, 2).toStdString(), row.line);
        EXPECT_EQ(cell(*window, row.row, 3).toStdString(), row.state);
        const std::string tip = window->table()->item(row.row, 3)->toolTip().toStdString();
        EXPECT_NE(tip.find(row.reason), std::string::npos) << tip;
        // The detail follows the selected row, so the row is selected before the detail is read.
        window->table()->selectRow(row.row);
        const std::string detail =
            child<QPlainTextEdit>(*window, "unitDetail")->toPlainText().toStdString();
        EXPECT_NE(detail.find(row.reason), std::string::npos) << detail;
    }
    const std::string status = child<QLabel>(*window, "siteStatus")->text().toStdString();
    // Lobby and the hall answer, which makes 2 of 3; the hall differs in one floor, which leaves 1
    // that holds its profile.
    EXPECT_EQ(status, "2 of 3 units answer; 1 of them answer and hold their profile.");
    EXPECT_FALSE(child<QProgressBar>(*window, "siteProgress")->isVisibleTo(window.get()));
    EXPECT_TRUE(button(*window, "refreshButton")->isEnabled());
    EXPECT_TRUE(button(*window, "recordButton")->isEnabled());
    EXPECT_FALSE(button(*window, "cancelButton")->isEnabled());

    // Refresh reads them again: the lobby's unit gone, it no longer answers.
    lobby_.stop(SIGTERM);
    button(*window, "refreshButton")->click();
    // The spy has been counting since before the first reading, so the second one ends at 2.
    ASSERT_TRUE(waitFor([&] { return done.count() == 2; }));
    EXPECT_EQ(cell(*window, 0, 3).toStdString(), "no answer");
    // One silent unit must not change what is reported for the other.
    EXPECT_EQ(cell(*window, 1, 3).toStdString(), "answers, 1 value(s) differ from its profile");
}

TEST_F(SiteWindowUnits, DoubleClickAndEnterAskForTheUnitsPortAndSpeed) {
    auto window = makeWindow();
    // The mouse, focus and key events below need a window that is really on the screen.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(openAndRead(*window, site_));
    QSignalSpy asked(window.get(), &SiteWindow::openUnitRequested);
    QTableWidget* table = window->table();
    // Taken after the reading, when the rows exist. The rectangle is in viewport coordinates,
    // which is why the mouse events go to the viewport and not to the table.
    const QRect second = table->visualRect(table->model()->index(1, 0));
    // A double-click as a person makes it: a click, then the second press that makes it double.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, second.center());
    // The count is exactly one, so neither the single click nor the pair together may ask twice.
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).toString().toStdString(), hall_.name());
    EXPECT_EQ(asked.at(0).at(1).value<long>(), 19200);

    table->setFocus();
    // Enter acts on the current row, which the double-click left at the hall; moving it to row 0
    // makes the lobby the expected answer.
    table->setCurrentCell(0, 0);
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_EQ(asked.count(), 2);
    EXPECT_EQ(asked.at(1).at(0).toString().toStdString(), lobby_.name());
    EXPECT_EQ(asked.at(1).at(1).value<long>(), 9600);
    EXPECT_TRUE(window->isVisible()) << "Enter opens the unit; it does not close the site";
}

// A record as saved, with the text pdftotext reads from it and the fonts pdffonts lists.
struct SavedRecord {
    // The first three hold contents, while png holds the path of the rendered first page.
    std::string html, pdfText, pdfFonts, png;
};

SavedRecord saveBoth(SiteWindow& window, const test::ScratchDir& dir, const std::string& tag) {
    SavedRecord saved;
    // saveRecord returns an empty string on success and otherwise the reason. The ending of the
    // name picks the format, so one function writes both files.
    EXPECT_EQ(window.saveRecord(dir.file(tag + ".html")), "");
    EXPECT_EQ(window.saveRecord(dir.file(tag + ".pdf")), "");
    saved.html = test::readFile(dir.file(tag + ".html"));
    // Finding the text at position 0, with the search limited to that position, means the file
    // starts with it.
    EXPECT_EQ(test::readFile(dir.file(tag + ".pdf")).rfind("%PDF-", 0), 0u);
    saved.pdfText =
        outputOf({"/usr/bin/pdftotext", "-enc", "UTF-8", dir.file(tag + ".pdf"), "-"}, dir.path());
    saved.pdfFonts = outputOf({"/usr/bin/pdffonts", dir.file(tag + ".pdf")}, dir.path());
    // pdftoppm adds the page number to the prefix it is given, so the tag en becomes en-1.png, the
    // name put together below. Its printed output is not needed.
    outputOf({"/usr/bin/pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", dir.file(tag + ".pdf"),
              dir.file(tag)},
             dir.path());
    saved.png = dir.file(tag + "-1.png");
    // LIFTDESK_RECORD_SHOT_DIR: the record and its first page kept to be looked at.
    if (const char* keep = std::getenv("LIFTDESK_RECORD_SHOT_DIR")) {
        // QFile::copy does not overwrite, so a file kept by an earlier run stays until it is
        // removed from that folder.
        for (const std::string ending : {"-1.png", ".pdf"})
            QFile::copy(QString::fromStdString(dir.file(tag + ending)),
                        QString::fromStdString(std::string(keep) + "/record-" + tag + ending));
    }
    return saved;
}

TEST_F(SiteWindowUnits, CommissioningRecordAsPdfAndHtmlWithChineseTextEmbedded) {
    auto window = makeWindow();
    ASSERT_TRUE(openAndRead(*window, site_));
    const SavedRecord record = saveBoth(*window, dir_, "en");
    // The same texts are sought in both formats, so a field left out of one of them is noticed.
    for (const std::string* text : {&record.html, &record.pdfText}) {
        for (const char* expected : {"Commissioning record", "Tower A 塔楼", "Li Wei 李伟",
                                     "2026-12-18 14:03", "大堂", "一楼", "Ground floor", "matches",
                                     "differs: 7", "There is no device", "Commissioned by"})
            EXPECT_NE(text->find(expected), std::string::npos) << expected << " in\n" << *text;
    }
    EXPECT_NE(record.html.find("liftdesk 1."), std::string::npos);
    // Every font of the PDF embedded (pdffonts: a header of two lines, then "... emb sub uni ...").
    std::size_t fonts = 0;
    // Finds the line break that ends the second header line. If pdffonts printed nothing, the
    // inner search gives npos, adding 1 wraps to 0, and the outer search gives npos again, so the
    // loop is skipped and the font count below fails.
    std::size_t line = record.pdfFonts.find('\n', record.pdfFonts.find('\n') + 1);
    // Each turn goes from one line break to the next, so a row counts when it ends with a line
    // break.
    for (std::size_t next; line != std::string::npos &&
                           (next = record.pdfFonts.find('\n', line + 1)) != std::string::npos;
         line = next) {
        const std::string row = record.pdfFonts.substr(line + 1, next - line - 1);
        ++fonts;
        EXPECT_NE(row.find(" yes "), std::string::npos) << "not embedded: " << row;
    }
    // Without this a PDF with no listed fonts would pass, since the loop would have checked
    // nothing.
    EXPECT_GT(fonts, 0u) << record.pdfFonts;
    EXPECT_GT(test::readFile(record.png).size(), 1000u) << "pdftoppm rendered no page";
}

TEST_F(SiteWindowUnits, SavingWhereNoFileCanBeSaysWhy) {
    auto window = makeWindow();
    ASSERT_TRUE(openAndRead(*window, site_));
    // The folder does not exist, so the save must fail, and the reason has to name the file the
    // user asked for.
    const std::string why = window->saveRecord(dir_.file("no-such-folder/record.pdf"));
    EXPECT_FALSE(why.empty());
    EXPECT_NE(why.find("record.pdf"), std::string::npos) << why;
}

class SiteWindowChinese : public SiteWindowUnits {
protected:
    // The language is set before SetUp runs, so the first reading that makes the profiles is in
    // Chinese too.
    SiteWindowChinese() : SiteWindowUnits("Chinese") {}
};

TEST_F(SiteWindowChinese, TableAndRecordInChinese) {
    auto window = makeWindow();
    ASSERT_TRUE(openAndRead(*window, site_));
    EXPECT_EQ(window->table()->horizontalHeaderItem(3)->text().toStdString(), "状态");
    EXPECT_EQ(cell(*window, 0, 3).toStdString(), "有应答，与配置文件一致");
    EXPECT_EQ(cell(*window, 2, 3).toStdString(), "无应答");
    // The ampersand is part of the button's text: it marks R as the mnemonic in the Chinese
    // window.
    EXPECT_EQ(button(*window, "recordButton")->text().toStdString(), "调试记录(&R)...");
    const SavedRecord record = saveBoth(*window, dir_, "zh");
    // The unit that did not answer, in the window's words, in the record.
    for (const std::string* text : {&record.html, &record.pdfText})
        for (const std::string& expected :
             {std::string("Tower A 塔楼"), std::string("李伟"), std::string("大堂"),
              std::string("一楼"), "设备 " + std::string(test::kMissingDevice) + " 不存在"})
            EXPECT_NE(text->find(expected), std::string::npos) << expected << " in\n" << *text;
}

// A line that takes requests and never answers, its waits real; counts the lines opened.
class SilentLine : public Transport {
public:
    bool send(const std::uint8_t*, std::size_t) override { return true; }
    // Sleeps at most 50 ms and reports no bytes: a wait of 2000 returns after about 50, one of 10
    // after about 10, and a negative one after about 50. The caller regains control often without
    // spinning.
    long receive(std::uint8_t*, std::size_t, int waitMs) override {
        std::this_thread::sleep_for(
            std::chrono::milliseconds(waitMs < 0 ? 50 : std::min(waitMs, 50)));
        return 0;
    }
};

TEST_F(SiteWindowTest, CancelStopsEveryLineAndRefreshReadsAgain) {
    // Atomic because lines are opened off the window's thread while the test reads the count. It
    // is declared before the window, so the reference the lambda holds outlives the window.
    std::atomic<int> opened{0};
    SiteWindow::Options options;
    options.openLine = [&opened](const std::string&, long) -> Result<std::unique_ptr<Transport>> {
        ++opened;
        return std::unique_ptr<Transport>(std::make_unique<SilentLine>());
    };
    auto window = makeWindow(std::move(options));
    QSignalSpy done(window.get(), &SiteWindow::refreshed);
    // Three units share two lines: A and C are both on lineA, so C has to wait until A is done,
    // while B has lineB to itself.
    const std::string path = writeFile(
        "quiet.ini", "[Unit A]\nPort=lineA\n[Unit B]\nPort=lineB\n[Unit C]\nPort=lineA\n");
    ASSERT_TRUE(window->openSite(path));
    // Two lines opened means A and B are in progress and C has not started.
    ASSERT_TRUE(waitFor([&] { return opened.load() == 2; })) << "both lines are read at once";
    EXPECT_EQ(cell(*window, 0, 3).toStdString(), "reading...");
    button(*window, "cancelButton")->click();
    // Read right after the click, before waiting for the end: cancelling does not cut off a
    // request that is under way.
    EXPECT_EQ(child<QLabel>(*window, "siteStatus")->text().toStdString(),
              "Stopping after the requests in hand...");
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    EXPECT_EQ(opened.load(), 2) << "the unit after the stop on line A was not opened";
    // All three rows end the same, whether the unit was interrupted (A and B) or never begun (C).
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(cell(*window, row, 3).toStdString(), "not read") << row;
    EXPECT_NE(window->table()->item(0, 3)->toolTip().toStdString().find("Stopped"),
              std::string::npos);
    EXPECT_EQ(child<QLabel>(*window, "siteStatus")
                  ->text()
                  .toStdString()
                  .rfind("Stopped: 0 of 3 units were read.", 0),
              0u);
    EXPECT_FALSE(button(*window, "cancelButton")->isEnabled());
    ASSERT_TRUE(button(*window, "refreshButton")->isEnabled());

    button(*window, "refreshButton")->click();
    // The second reading opens both lines again, 2 + 2 = 4, which shows that the earlier stop does
    // not carry over.
    ASSERT_TRUE(waitFor([&] { return opened.load() == 4; }));
    window->close();  // closing stops the reading too
    // The refreshed signal also comes for a reading that was ended by closing the window.
    ASSERT_TRUE(waitFor([&] { return done.count() == 2; }));
}

TEST_F(SiteWindowTest, KeyboardMnemonicsTabOrderNamesAndEscape) {
    SiteWindow::Options options;
    // Fails at once with a named device, so readings end quickly and the test needs no simulated
    // unit.
    options.openLine = [](const std::string& port, long) -> Result<std::unique_ptr<Transport>> {
        Error missing{ErrorCode::NoSuchDevice};
        missing.subject = port;
        return missing;
    };
    auto window = makeWindow(std::move(options));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(openAndRead(*window, writeFile("site.ini", "[Unit A]\nPort=lineA\n")));
    const char* buttons[] = {"openSiteButton", "refreshButton", "cancelButton", "recordButton",
                             "closeButton"};
    for (const char* name : buttons) {
        QPushButton* b = button(*window, name);
        EXPECT_TRUE(b->text().contains(QLatin1Char('&'))) << name << " has no mnemonic";
        EXPECT_FALSE(b->accessibleName().isEmpty()) << name;
        // A screen reader speaks the accessible name, so the mnemonic's ampersand must not be in
        // it.
        EXPECT_FALSE(b->accessibleName().contains(QLatin1Char('&'))) << name;
        EXPECT_FALSE(b->autoDefault()) << name << " would take Enter from the table";
    }
    EXPECT_EQ(window->table()->accessibleName().toStdString(), "Units of the site");
    // Tab runs through the buttons at the top (Cancel only while reading), the table, the detail
    // and Close.
    button(*window, "openSiteButton")->setFocus();
    // Cancel is missing because it is disabled once the reading has ended, and Qt's Tab order
    // passes over disabled widgets. The last entry is the starting button, so the whole ring is
    // covered.
    const QWidget* expected[] = {button(*window, "refreshButton"),
                                 button(*window, "recordButton"),
                                 window->table(),
                                 child<QPlainTextEdit>(*window, "unitDetail"),
                                 button(*window, "closeButton"),
                                 button(*window, "openSiteButton")};
    for (const QWidget* next : expected) {
        // Kept from before the key press, so a failure can say which widget the focus came from.
        const QWidget* from = QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << "after " << (from ? from->objectName().toStdString() : "nothing");
    }
    // A mnemonic reaches its button: Alt+F reads the units again.
    QSignalSpy done(window.get(), &SiteWindow::refreshed);
    // This relies on F being the mnemonic in the English text of the Refresh button.
    QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

// The main window's File › Open site… asks for the file, then opens the site window on it; a unit
// chosen there is opened in the main window (its port and speed in the boxes, then Open) and the
// site window steps aside until Open site… again.
TEST_F(SiteWindowUnits, TheMainWindowOpensTheSiteAndAUnitChosenThere) {
    MainWindow::Options options;
    // Declared before the main window, which is given its address, so it is destroyed after it.
    test::RecordingPresenter presenter;
    options.presenter = &presenter;
    // An empty pause takes the waiting out of the main window's work.
    options.pause = [](int) {};
    // Supplies the path directly, so no file dialog opens to block the test.
    options.siteFile = [this] { return site_; };
    MainWindow main(*catalog_, std::move(options));
    main.show();
    QAction* openSite = nullptr;
    // The menu item is found by its text in the current language, so the lookup key has to stay
    // the one the menu uses.
    for (QAction* menu : main.findChild<QMenuBar*>()->actions())
        for (QAction* item : menu->menu()->actions())
            if (item->text() == QString::fromStdString(catalog_->lookup("IDD_MENU_OPEN_SITE", 999))) openSite = item;
    ASSERT_NE(openSite, nullptr);
    openSite->trigger();
    SiteWindow* site = main.siteWindow();
    ASSERT_NE(site, nullptr);
    // Both conditions are needed: before a reading starts the window is not refreshing either, but
    // then it has no three states to show.
    ASSERT_TRUE(waitFor([&] { return !site->refreshing() && site->states().size() == 3; }));
    EXPECT_TRUE(site->isVisible());

    // Emitted by hand in place of a double-click, which has its own test; what counts here is how
    // the main window responds.
    emit site->openUnitRequested(QString::fromStdString(hall_.name()), 19200);
    EXPECT_EQ(main.controlText(ControlId::PortBox).toStdString(), hall_.name());
    EXPECT_EQ(main.controlText(ControlId::BaudRateBox).toStdString(), "19200");
    EXPECT_TRUE(waitFor([&] { return main.link().isOpen(); }));
    EXPECT_FALSE(site->isVisible()) << "the site steps aside for the unit";
    // The pointer from before is used again, so the window must have been hidden and not
    // destroyed; its three states are still there.
    openSite->trigger();
    EXPECT_TRUE(site->isVisible()) << "and comes back as it was, without asking for the file again";
    EXPECT_EQ(site->states().size(), 3u);
}

// LIFTDESK_SITE_SHOT_DIR: the site table rendered in each language for the README.
TEST_F(SiteWindowUnits, Screenshot) {
    // Null when the variable is not set. The window is then still rendered and checked in both
    // languages, but no file is written.
    const char* dirOut = std::getenv("LIFTDESK_SITE_SHOT_DIR");
    for (const char* language : {"English", "Chinese"}) {
        catalog_->selectLanguage(language);
        // A new window per language, made after the language is selected, so its texts are in that
        // language from the start.
        auto window = makeWindow();
        window->resize(820, 330);
        window->show();
        ASSERT_TRUE(openAndRead(*window, site_));
        window->table()->selectRow(1);
        const QImage shot = window->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        if (dirOut) {
            const std::string file = std::string(dirOut) + "/site-" +
                                     (std::string(language) == "English" ? "en" : "zh") + ".png";
            EXPECT_TRUE(shot.save(QString::fromStdString(file))) << file;
        }
    }
}

}  // namespace
}  // namespace liftdesk
