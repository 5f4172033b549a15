// The main window's unit profile files: the menu bar that carries Save unit to file, Write file
// into unit and About with their shortcuts; the file a save may replace; the file a write reads,
// on a thread of its own; the question before a write (what it writes and deletes); the rows of
// the differences in words.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QVBoxLayout>

#include "base/shown_name.h"
#include "files/file_locations.h"
#include "i18n/placeholder_text.h"
#include "window/file_failure_text.h"
#include "window/profile_failure_text.h"
#include "window/port_rows.h"
#include "client/profile_compare.h"
#include "ui/filled_text.h"
#include "ui/main_window.h"
#include "ui/site_window.h"

namespace liftdesk {

namespace {
QString q(const std::string& text) { return QString::fromStdString(text); }
std::string n(std::size_t count) { return std::to_string(count); }
}  // namespace

// --- Menu bar ------------------------------------------------------------------------------------

void MainWindow::createMenuBar() {
    menuBar_ = new QMenuBar(this);
    // Native menu bars (a global one) would take the items out of the window.
    menuBar_->setNativeMenuBar(false);
    fileMenu_ = menuBar_->addMenu(QString());
    saveAction_ = fileMenu_->addAction(QString());
    saveAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(saveAction_, &QAction::triggered, this, [this] { saveUnitToFile(); });
    writeAction_ = fileMenu_->addAction(QString());
    writeAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(writeAction_, &QAction::triggered, this, [this] { writeFileIntoUnit(); });
    compareAction_ = fileMenu_->addAction(QString());
    connect(compareAction_, &QAction::triggered, this, [this] { compareUnitWithFile(); });
    // Set all writes only the changes; writing every value shown is asked for here, on purpose.
    setAllShownAction_ = fileMenu_->addAction(QString());
    connect(setAllShownAction_, &QAction::triggered, this, [this] { setAll(true); });
    fileMenu_->addSeparator();
    openSiteAction_ = fileMenu_->addAction(QString());
    connect(openSiteAction_, &QAction::triggered, this, [this] { openSite(); });
    findAction_ = fileMenu_->addAction(QString());
    connect(findAction_, &QAction::triggered, this, [this] { findUnit(); });
    // Not while a link is open or a job runs: looked at each time the menu opens.
    connect(fileMenu_, &QMenu::aboutToShow, this, [this] {
        findAction_->setEnabled(finder_->canFind());
        setAllShownAction_->setEnabled(link_->isOpen() && !wholeUnitRunning());
    });
    helpMenu_ = menuBar_->addMenu(QString());
    aboutAction_ = helpMenu_->addAction(QString());
    aboutAction_->setShortcut(QKeySequence(Qt::Key_F1));
    connect(aboutAction_, &QAction::triggered, this, [this] { showAbout(); });
    // The shortcuts work wherever the focus is in the window, the menus closed.
    for (QAction* action : {saveAction_, writeAction_, aboutAction_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }
    static_cast<QVBoxLayout*>(layout())->setMenuBar(menuBar_);
    relabelMenuBar();
    setFixedSize(page_->width(), page_->height() + menuBarHeight());
}

int MainWindow::menuBarHeight() const { return menuBar_ ? menuBar_->sizeHint().height() : 0; }

void MainWindow::relabelMenuBar() {
    qtTranslations_.use(q(lookup("IDD_QT_LOCALE", kShortText)).trimmed());
    if (!menuBar_) return;
    fileMenu_->setTitle(textOr("IDD_MENU_FILE", "文件(&F)"));
    helpMenu_->setTitle(textOr("IDD_MENU_HELP", "帮助(&H)"));
    saveAction_->setText(saveItemText());
    writeAction_->setText(writeItemText());
    findAction_->setText(findItemText());
    compareAction_->setText(compareItemText());
    setAllShownAction_->setText(textOr("IDD_MENU_SET_ALL_SHOWN", "将显示的所有值写入设备(&E)..."));
    openSiteAction_->setText(textOr("IDD_MENU_OPEN_SITE", "打开现场(&I)..."));
    if (siteWindow_) siteWindow_->retranslate();
    aboutAction_->setText(aboutItemText());
}

void MainWindow::openSite() {
    const bool first = !siteWindow_ || (siteWindow_->states().empty() && !siteWindow_->refreshing());
    std::string path;
    if (first) {
        // The file first, from this window: the site window then comes up with the focus, which a
        // window manager would otherwise give back to this window when the file dialog closes.
        path = siteFile_ ? siteFile_()
                         : prompts_->fileToRead(lookup("IDD_SITE_OPEN_TITLE", kLongText), lookup("IDD_SITE_FILTER", kLongText));
        if (path.empty()) return;
    }
    if (!siteWindow_) {
        // A dialog of this window (kept above it, the focus its own); the window's destructor
        // deletes it before the window's children go.
        siteWindow_ = std::make_unique<SiteWindow>(catalog_, SiteWindow::Options{}, this);
        connect(siteWindow_.get(), &SiteWindow::openUnitRequested, this, [this](QString port, long baud) { openSiteUnit(port, baud); });
    }
    siteWindow_->show();
    siteWindow_->raise();
    siteWindow_->activateWindow();
    if (first) siteWindow_->openSite(path);
}

void MainWindow::openSiteUnit(const QString& port, long baud) {
    // Not while a link opens or a whole-unit job or a search runs: the unit chosen waits.
    if (link_->opening() || wholeUnitRunning() || finder_->running()) return;
    if (link_->isOpen()) buttonClicked(ControlId::CloseButton);
    // The site steps aside for the unit; File › Open site… shows it again as it was.
    siteWindow_->hide();
    setControlText(ControlId::PortBox, port.toStdString());
    setControlText(ControlId::BaudRateBox, std::to_string(baud));
    raise();
    activateWindow();
    buttonClicked(ControlId::OpenButton);
}

bool MainWindow::linkClosedNotice(const char* actionKey) {
    if (link_->isOpen()) return false;
    QString action = textOr(actionKey, "");
    action.remove(QLatin1Char('&')).remove(QStringLiteral("...")).remove(QStringLiteral("…"));
    showNotice(filledPlaceholders(lookup("IDD_FILES_LINK_CLOSED", kLongText), {{"{action}", action.toStdString()}}));
    return true;
}

// --- Save: the file it may replace -----------------------------------------------------------------

std::string MainWindow::chosenSaveFile() {
    std::string file =
        prompts_->fileToSave(lookup("IDD_WHOLE_SAVE_TITLE", kLongText), lookup("IDD_WHOLE_FILTER", kLongText));
    if (file.empty()) return {};
    file = withProfileExtension(file);
    const char* refusal = nullptr;
    switch (saveTargetProblem(file, catalog_.settingsPath(), catalog_.languageDir())) {
    case SaveTargetProblem::None: return file;
    case SaveTargetProblem::SettingsFile: refusal = "IDD_SAVE_REFUSE_SETTINGS"; break;
    case SaveTargetProblem::LanguageFile: refusal = "IDD_SAVE_REFUSE_LANGUAGE"; break;
    case SaveTargetProblem::NotProfile: refusal = "IDD_SAVE_REFUSE_NOTPROFILE"; break;
    }
    showNotice(filledPlaceholders(lookup(refusal, kLongText), {{"{file}", displayPath(file)}}));
    return {};
}

// --- Write: the file, read off the window's thread ---------------------------------------------------

QString MainWindow::compareItemText() const { return textOr("IDD_MENU_COMPARE", "将设备与文件比较(&C)..."); }

void MainWindow::compareUnitWithFile() { chooseProfile("IDD_MENU_COMPARE", "IDD_COMPARE_TITLE", true); }

// The same refusals as liftctl apply: nothing is written for a file that does not check out.
void MainWindow::writeFileIntoUnit() { chooseProfile("IDD_MENU_WRITE_FILE", "IDD_WHOLE_WRITE_TITLE", false); }

void MainWindow::chooseProfile(const char* itemKey, const char* titleKey, bool comparing) {
    if (job_ || readingFile_ || linkClosedNotice(itemKey)) return;
    const std::string file = prompts_->fileToRead(lookup(titleKey, kLongText), lookup("IDD_WHOLE_FILTER", kLongText));
    if (file.empty()) return;
    comparing_ = comparing;
    readProfileThenWrite(file);
}

void MainWindow::readProfileThenWrite(const std::string& file) {
    jobFile_ = file;
    // A large file is read and checked on a thread of its own: the window keeps answering.
    readingFile_ = true;
    fileReader_.post([this, file] {
        ProfileFileReading reading = readProfileFile(file);
        effects_.post([this, reading = std::move(reading)] { profileRead(reading); });
    });
    refreshWholeUnitButtons();  // Query all and Set all wait for it
}

void MainWindow::profileRead(const ProfileFileReading& reading) {
    readingFile_ = false;  // the reading has posted this, its last act
    refreshWholeUnitButtons();
    const TextLookup texts = catalog_.textLookup();
    if (reading.readError) {
        showNotice(filledText(wholeText("IDD_WHOLE_UNREADABLE"), {{"{why}", q(fileFailureText(*reading.readError, texts))}}).toStdString());
        return;
    }
    if (reading.utf16) {
        showNotice(filledPlaceholders(lookup("IDD_WRITE_UTF16", kLongText), {{"{file}", displayPath(reading.file)}}));
        return;
    }
    if (!reading.refusals.empty()) {
        // Every bad line with its number (up to the limit), or the one fault of the values.
        QString why;
        if (reading.refusals.size() == 1) {
            why = q(shownName(reading.file) + ": " + profileFailureText(reading.refusals.front(), texts));
        } else {
            why = q(shownName(reading.file) + ":");
            for (const ProfileRefusal& refusal : reading.refusals) why += QStringLiteral("\n") + q(profileFailureText(refusal, texts));
            if (reading.refusals.size() >= kMaxListedFaults)
                why += QStringLiteral("\n") + q(filledPlaceholders(lookup("IDD_WRITE_MORE_FAULTS", kLongText),
                                                                  {{"{count}", n(kMaxListedFaults)}}));
        }
        showNotice(filledText(wholeText("IDD_WHOLE_BADFILE"), {{"{why}", why}}).toStdString());
        return;
    }
    // The link may have closed while the file was read.
    if (job_ || linkClosedNotice(comparing_ ? "IDD_MENU_COMPARE" : "IDD_MENU_WRITE_FILE")) return;
    writing_ = reading;
    if (comparing_) {
        // The whole unit is read (its extension floors too in extension-number setting); nothing is written.
        startWholeUnit(WholeUnitKind::Compare, [](WholeUnitJob& job) { job.save(); });
        return;
    }
    // What the write deletes is known only from what the unit holds: the floors of the ports the
    // file empties and, with [extensions], the extension floors are read first, as liftctl does.
    if (planRequestCount(writing_.profile) == 0) {
        askThenWrite(planApply(writing_.profile, UnitHoldings{}));
        return;
    }
    startWholeUnit(WholeUnitKind::Survey, [profile = writing_.profile](WholeUnitJob& job) { job.planWrite(profile); });
}

QString MainWindow::adjustedText(const AdjustedValue& value) const {
    return q(filledPlaceholders(lookup("IDD_WRITE_ADJUSTED", kLongText),
                                {{"{what}", settingSubject(settingRow(*value.setting)).toStdString()},
                                 {"{written}", value.written},
                                 {"{stored}", value.stored}}));
}

void MainWindow::askThenWrite(const ApplyPlan& plan) {
    const auto count = [](int k) { return n(static_cast<std::size_t>(k)); };
    QString question = q(filledPlaceholders(lookup("IDD_WRITE_QUESTION", kLongText),
                                            {{"{file}", displayPath(writing_.file)}, {"{port}", openingPort_}}));
    question += QStringLiteral("\n") + q(filledPlaceholders(lookup("IDD_WRITE_WHAT", kLongText),
                                            {{"{values}", n(plan.writes.size())},
                                             {"{deletes}", n(plan.deletes.size())},
                                             {"{floors}", count(plan.deletesIn("floors"))},
                                             {"{extensions}", count(plan.deletesIn("extensions"))}}));
    for (const AdjustedValue& value : writing_.adjusted) question += QStringLiteral("\n") + adjustedText(value);
    // Each value deleted, with what the unit holds there now.
    QStringList details;
    if (plan.deletesAnything()) details << wholeText("IDD_WRITE_DETAILS_HEAD");
    for (const PlannedValue& deleted : plan.deletes)
        details << rowInWords(deleted.section, deleted.key) + QStringLiteral(": ") + q(deleted.value);
    if (!prompts_->confirmWrite(question.toStdString(), details.join(QStringLiteral("\n")).toStdString())) return;
    if (!link_->isOpen() || job_) return;
    startWholeUnit(WholeUnitKind::Write, [profile = writing_.profile](WholeUnitJob& job) { job.write(profile); });
}

// --- Results in words ----------------------------------------------------------------------------------

QString MainWindow::rowInWords(const std::string& section, const std::string& key) const {
    if (section == "settings") {
        if (const SettingSpec* spec = findSetting(key)) return settingSubject(settingRow(*spec));
    } else if (section == "floors") {
        for (int port = 1; port <= kPortCount; ++port)
            if (key == portKey(port))
                return q(filledPlaceholders(lookup("IDD_ROW_PORT_FLOOR", kLongText), {{"{port}", n(static_cast<std::size_t>(port))}}));
    } else if (section == "extensions") {
        for (int id = 1; id <= kExtensionIdCount; ++id)
            for (int port = 1; port <= kPortCount; ++port)
                if (key == extensionKey(id, port))
                    return q(filledPlaceholders(lookup("IDD_ROW_EXT_FLOOR", kLongText),
                                                {{"{port}", n(static_cast<std::size_t>(port))},
                                                 {"{id}", n(static_cast<std::size_t>(id))}}));
    }
    return q(section + "/" + key);
}

void MainWindow::reportWrite(const WholeUnitResult& result, QStringList& lines) {
    const ApplyReport& applied = result.applied;
    if (applied.removed > 0)
        lines << q(filledPlaceholders(lookup("IDD_WRITE_DELETED", kLongText), {{"{count}", n(static_cast<std::size_t>(applied.removed))}}));
    if (!result.complete()) return;
    if (!applied.differences.empty()) return;  // the table says it
    if (writing_.adjusted.empty()) {
        lines << filledText(wholeText("IDD_WHOLE_WRITTEN"),
                            {{"{written}", QString::number(applied.written)}, {"{checked}", QString::number(applied.checked)}});
        return;
    }
    // Read back as the unit keeps them, which is not what the file says: not "all equal".
    lines << q(filledPlaceholders(lookup("IDD_WRITE_WRITTEN_ADJUSTED", kLongText),
                                  {{"{written}", n(static_cast<std::size_t>(applied.written))},
                                   {"{checked}", n(static_cast<std::size_t>(applied.checked))},
                                   {"{count}", n(writing_.adjusted.size())}}));
}

void MainWindow::showComparison(const WholeUnitResult& result) {
    std::vector<DifferenceRow> rows;
    for (const ProfileDifference& d : compareProfiles(writing_.profile, result.profile))
        rows.push_back({rowInWords(d.section, d.key).toStdString(), d.profile, d.unit});
    if (rows.empty()) {
        showNotice(filledPlaceholders(lookup("IDD_COMPARE_SAME", kLongText),
                                      {{"{file}", writing_.file}, {"{count}", n(writing_.profile.valueCount())}}));
        return;
    }
    prompts_->showDifferences(lookup("IDD_COMPARE_TITLE", kLongText),
                              filledPlaceholders(lookup("IDD_COMPARE_DIFFERS", kLongText),
                                                 {{"{file}", writing_.file}, {"{count}", n(rows.size())}}),
                              {lookup("IDD_WHOLE_COL_WHAT", kLongText), lookup("IDD_WHOLE_COL_FILE", kLongText),
                               lookup("IDD_WHOLE_COL_UNIT", kLongText)},
                              rows);
}

void MainWindow::showWriteDifferences(const WholeUnitResult& result) {
    std::vector<DifferenceRow> rows;
    for (const AdjustedValue& value : writing_.adjusted)
        rows.push_back({adjustedText(value).toStdString(), value.written, value.stored});
    for (const ProfileDifference& d : result.applied.differences)
        rows.push_back({rowInWords(d.section, d.key).toStdString(), d.profile, d.unit});
    if (rows.empty()) return;
    prompts_->showDifferences(lookup("IDD_WHOLE_DIFF_TITLE", kLongText), lookup("IDD_WHOLE_DIFFERS", kLongText),
                              {lookup("IDD_WHOLE_COL_WHAT", kLongText), lookup("IDD_WHOLE_COL_FILE", kLongText),
                               lookup("IDD_WHOLE_COL_UNIT", kLongText)},
                              rows);
}

}  // namespace liftdesk
