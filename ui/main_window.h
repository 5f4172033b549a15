#pragma once
// The main window (dialog 102): every control by id, the window operations the unit's answers
// drive, the language list and live switch, the 100 ms timer and the button actions. Lives on the
// window's thread; only postEffects may be called from another thread.

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

#include "i18n/language_catalog.h"
#include "window/link_controller.h"
#include "transport/serial_port_list.h"
#include "protocol/extension_mode.h"
#include "window/window_effect.h"
#include "ui/effect_queue.h"
#include "ui/group_frame.h"
#include "ui/labelled_dialog.h"
#include "ui/notice_presenter.h"
#include "ui/qt_translations.h"
#include "ui/whole_unit_prompts.h"
#include "session/answer_wait.h"
#include "session/line_tap.h"
#include "session/task_thread.h"
#include "ui/language_switch.h"
#include "ui/unit_finder_part.h"
#include "window/set_all_plan.h"
#include "window/profile_files.h"
#include "window/setting_rows.h"
#include "session/requests_in_flight.h"
#include "session/whole_unit_job.h"

class QScrollArea;
class QTimer;
class QComboBox;
class QLabel;
class QProgressDialog;
class QMenuBar;
class QMenu;
class QAction;
class QShortcut;

namespace liftdesk {

class SiteWindow;

class MainWindow : public LabelledDialog {
public:
    static constexpr int kDialogId = 102;
    static constexpr int kTimerPeriodMs = 100;

    struct Options {
        NoticePresenter* presenter = nullptr;  // nullptr: real modal dialogs
        std::function<void(int ms)> pause;     // empty: the link sleeps
        // Empty: startUpPortText(), replaced by the first USB adapter (else the first other system port)
        // once the window shows. Otherwise the text shown as it stands.
        QString initialPort;
        std::function<std::vector<SerialPortEntry>()> portScanner;  // empty: the system's ports
        WholeUnitPrompts* prompts = nullptr;   // nullptr: real dialogs
        // Retries of the unit's requests; the wait for each answer is [Link] AnswerWaitMs of the
        // settings file (window/answer_wait.h).
        WholeUnitTiming wholeUnitTiming;
        SearchLineOpener searchLine;           // Find unit's lines; empty: the system's ports
        // Find unit, several units answered: the index of the one chosen, -1 for none; empty: a dialog.
        std::function<int(const std::vector<std::string>& choices)> chooseUnit;
        // File › Open site…: the site file chosen ("" when cancelled); empty: a file dialog.
        std::function<std::string()> siteFile;
    };

    MainWindow(LanguageCatalog& catalog, Options options, QWidget* parent = nullptr);
    ~MainWindow() override;  // closes the link before any control goes

    // Window operations
    void setIdColumn(bool enabled);
    void refreshHeaders(bool extensionMode);  // lookups with capacity 999
    void clearPortBoxes();

    // Language list and switching (ui/language_switch)
    void fillLanguageList() { languages_->fill(); }
    void languagePicked(int index) { languages_->picked(index); }  // the list's selection changed to `index`
    void relocalise();
    void waitForLanguage(std::function<bool()> ready) { languages_->waitFor(std::move(ready)); }
    bool languagePending() const { return languages_->pending(); }

    // Effects of the unit's answers: posted from any thread, applied here in order.
    void postEffects(WindowEffects&& effects);
    void applyEffect(const WindowEffect& effect);

    // Notices: shown at once (window thread), or posted from the worker and shown here in turn.
    void showNotice(const std::string& text);
    void showAbout();

    // The 100 ms timer runs only while it has work: the inactivity countdown above 0 (a partial
    // frame may need dropping) or a monitor update to show while the monitor is shown.
    void timerTick();
    void wakeTimer();  // starts the timer when it has work and is stopped
    bool timerHasWork() const;
    void buttonClicked(ControlId id);

    // Whole-unit operations (main_window_whole_unit.cpp): Query all, Set all, Save unit
    // to file (Ctrl+S), Write file into unit (Ctrl+O). One at a time, on a job's thread; the
    // progress dialog's Cancel stops after the request in flight.
    void queryAll();
    // Set all writes what the technician changed since the last read or Open; `everything` writes
    // every value read on this link or chosen and every floor shown (the menu's explicit item).
    void setAll(bool everything = false);
    void saveUnitToFile();
    void writeFileIntoUnit();
    // Compare unit with file (File menu): reads the unit and shows the differences table; writes nothing.
    void compareUnitWithFile();
    // File › Open site…: the site window, which reads every unit of a building at once; a unit
    // chosen there is opened here (its port and speed in the boxes, then Open).
    void openSite();
    void openSiteUnit(const QString& port, long baud);
    SiteWindow* siteWindow() const { return siteWindow_.get(); }  // null before the first Open site…
    void cancelWholeUnit();
    // A job runs, or a file for one is being read.
    bool wholeUnitRunning() const { return job_ != nullptr || readingFile_; }
    QProgressDialog* wholeUnitProgress() const { return progress_; }
    QString saveItemText() const;
    QString writeItemText() const;
    // How the differences table names a profile's key ("Port 15 floor"), in the window's language.
    QString differenceRowName(const std::string& section, const std::string& key) const {
        return rowInWords(section, key);
    }
    std::uint64_t unrequestedAnswers() const { return unrequested_; }  // since the link opened
    // Open counts the links: what was read belongs to the link of its number.
    std::uint64_t linkNumber() const { return linkNumber_; }
    // Where each floor box's text came from (ReadFromUnit: an answer of the open link).
    const FloorOrigins& floorOrigins() const { return floorOrigins_; }
    // The unit's port function is known on this link (asked right after Open): until then the
    // port buttons refuse rather than guess the floor table.
    bool portFunctionKnown() const { return portFunctionKnown_; }
    bool askingPortFunction() const { return askingPortFunction_; }
    // Values typed or chosen and not yet written to a unit.
    bool hasUnsetChanges() const;
    // The link of the readings has ended (Close, lost) or a new one begun: result boxes emptied
    // ("not read on this link"), floors read emptied, nothing read counts as read any more.
    void forgetReadings();
    // A changed value's marker, as shown and as a screen reader hears it ("" for none).
    QString markerOf(ControlId id) const;

    // Find unit (ui/unit_finder_part): the system's serial ports searched at each speed, off this
    // thread, with a progress dialog and Cancel; the port and speed found go into their boxes.
    void findUnit() { finder_->find(); }
    void cancelFindUnit() { finder_->cancel(); }
    bool findingUnit() const { return finder_->running(); }
    bool effectsWaiting() const { return effects_.waiting(); }  // posted to the window, not yet applied
    bool awaitingAnswer() const { return answerWatch_.waiting(); }  // a button's request, sent again or not
    QProgressDialog* findProgress() const { return finder_->progress(); }
    QString findItemText() const { return finder_->itemText(); }

    LinkController& link() { return *link_; }
    ExtensionMode& extensionMode() { return extensionMode_; }
    LanguageCatalog& catalog() { return catalog_; }
    QTimer* timer() const { return timer_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QWidget* page() const { return page_; }
    QComboBox* list(ControlId id) const;

    // Where the value each setting's list shows came from: its start-up entry, the unit (a Query),
    // or the technician. Set all writes only the last two.
    const ValueOrigins& valueOrigins() const { return origins_; }

    // The about item of the window menu (the platform has no system menu to carry it), from the
    // language file ("IDD_MENU_ABOUT").
    QString aboutItemText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Escape and the close box: with a whole-unit job in flight they cancel the job and the window
    // stays; otherwise the window closes.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void choosePortAfterFirstFrame();
    // Shrinks the window to the screen's free area (the page then scrolls) and places it, frame
    // and title bar included, inside that area.
    void fitToScreen();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createControls();
    void setInitialState(const QString& initialPort);
    void afterRelabel();
    void relabel();  // the texts of the language now selected, applied to every control
    void refreshMnemonics();  // the link bar's Alt keys in every language
    void layoutNotes();
    void refreshAccessibleNames();
    void nameList(ControlId id, const QString& name);
    QString textOr(const char* key, const char* builtIn) const;  // looked up, or the built-in text
    void drainEffects();
    void setStatusText(const std::string& text);
    // Answers no request asked for (main_window_answers.cpp): counted since the link opened, the
    // count shown under the status line's text and in the monitor's title, never as a notice.
    void countUnrequested(const std::string& frameHex);
    void showStatusLine();
    void openEnded();  // the link's thread has ended an Open, opened or not
    void showOpenFailure();
    void askPortFunction();
    void portFunctionAnswered();
    // Markers of changed values and of values read on an earlier link, drawn and named.
    void refreshMarkers();
    void floorEdited(int port);
    void markWritten(const std::vector<SetAllPlan::Write>& writes, std::size_t count);
    // A request in the window's language ("Port 3 floor → 123"), never liftctl's command words.
    QString operationInWords(const UnitOperation& op) const;
    Error inWords(Error error, const std::optional<UnitOperation>& op) const;
    bool askBeforeClosing();
    void announceStatus();
    void showRecentPorts(const std::vector<std::string>& names);
    bool monitorShown() const;
    void pushMonitorLogs(const std::string& textLog, const std::string& hexLog);
    void deleteAll();
    // A button's request, watched for its answer: sent again after each answer wait without one,
    // then the status line says that the unit did not answer.
    void sendSingle(ControlId button, const UnitOperation& op);
    void answerWaitEnded();
    void stopAnswerWatch();
    void answered(const WindowEffect& effect);  // an answer came while a button's request waited
    std::string noAnswerText() const;
    // The port and speed cannot change while a link is open or opening.
    void refreshPortControls();
    // Focus back to the control that started an action; the port box, or Close, when that one
    // cannot take it. Never to Delete all.
    void restoreFocus(QWidget* starter);
    void watchValueLists();
    void valueChosen(ControlId list);
    void applyValueRead(const WindowEffect& effect);
    QString settingSubject(const SettingRow& row) const;
    QString setAllQuestion(const SetAllPlan& plan) const;
    QStringList leftOutLines(const SetAllPlan& plan) const;  // "Left out ...:" and each setting
    std::string lookup(const char* key, int capacity) const { return catalog_.lookup(key, capacity); }
    enum class WholeUnitKind { QueryAll, SetAll, Save, Write, Survey, Compare };
    // Files (main_window_files.cpp): the menu bar, the file a save may replace, the file a write
    // reads (read on a thread of its own), the question before a write and the rows in words.
    void createMenuBar();
    int menuBarHeight() const;
    void relabelMenuBar();
    bool linkClosedNotice(const char* action);  // true (and a notice) when the link is closed
    std::string chosenSaveFile();  // the file Save writes, or "" (refused with a notice, or cancelled)
    // Write file into unit (comparing false) and Compare unit with file: the file asked for under the
    // title `titleKey`, then read; refused with the item's name while the link is closed or busy.
    void chooseProfile(const char* itemKey, const char* titleKey, bool comparing);
    void readProfileThenWrite(const std::string& file);
    void profileRead(const ProfileFileReading& reading);
    void askThenWrite(const ApplyPlan& plan);
    QString rowInWords(const std::string& section, const std::string& key) const;
    QString adjustedText(const AdjustedValue& value) const;
    void reportWrite(const WholeUnitResult& result, QStringList& lines);
    void showReadBack(const WholeUnitResult& result);
    void showWriteDifferences(const WholeUnitResult& result);
    void showComparison(const WholeUnitResult& result);
    QString compareItemText() const;
    // Lends the line to a new job and shows the progress; `begin` starts the job's work.
    void startWholeUnit(WholeUnitKind kind, const std::function<void(WholeUnitJob&)>& begin);
    void wholeUnitProgressed(int done, int total);
    void endWholeUnit();  // the job has finished (or the line was lost): line back, result reported
    void reportWholeUnit(WholeUnitKind kind, const WholeUnitResult& result);
    void refreshWholeUnitButtons();
    QString wholeText(const char* key) const { return QString::fromStdString(lookup(key, kLongText)); }
    void setUpUnitSearch(Options& options);

    LanguageCatalog& catalog_;
    std::unique_ptr<NoticePresenter> ownPresenter_;
    NoticePresenter* presenter_;
    ExtensionMode extensionMode_{false};
    EffectQueue effects_;
    RequestsInFlight asked_;  // what single requests await; before link_, which records into it
    std::unique_ptr<LinkController> link_;
    static constexpr int kAssumedTitleBar = 32;  // px, until the window manager tells
    static constexpr int kAssumedBorder = 4;
    QWidget* page_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QTimer* timer_ = nullptr;
    LanguageSwitch* languages_ = nullptr;  // the language list; a child of this window
    std::unique_ptr<WholeUnitPrompts> ownPrompts_;
    WholeUnitPrompts* prompts_ = nullptr;
    WholeUnitTiming wholeUnitTiming_;
    std::unique_ptr<LineTap> tap_;         // the line lent to job_
    std::unique_ptr<WholeUnitJob> job_;
    WholeUnitKind jobKind_ = WholeUnitKind::QueryAll;
    std::string jobFile_;                  // Save: where the profile goes; Write: the file read
    ProfileFileReading writing_;           // Write, Compare: the file checked, its profile and adjusted values
    bool comparing_ = false;               // the file read is to be compared, not written
    TaskThread fileReader_;                // reads writing_'s file, then posts its end
    bool readingFile_ = false;             // a file is being read on fileReader_
    QtTranslations qtTranslations_;       // Qt's own dialogs in the window's language
    QMenuBar* menuBar_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* writeAction_ = nullptr;
    QAction* findAction_ = nullptr;
    QAction* setAllShownAction_ = nullptr;
    QAction* compareAction_ = nullptr;
    QAction* openSiteAction_ = nullptr;
    // Made at the first Open site…, kept while the window lives; hidden while a unit chosen there
    // is open here.
    std::unique_ptr<SiteWindow> siteWindow_;
    std::function<std::string()> siteFile_;
    QShortcut* boxShortcuts_[2] = {nullptr, nullptr};  // Alt keys of the port and speed boxes
    QAction* aboutAction_ = nullptr;
    std::vector<std::string> refused_;     // Set all: boxes refused by their own checks
    QProgressDialog* progress_ = nullptr;
    UnitFinderPart* finder_ = nullptr;  // Find unit; a child of this window
    bool choosePortOnShow_ = false;  // the system's ports are looked at only once the window shows
    std::string openingPort_;  // the name of the last Open, as handed to the link
    ValueOrigins origins_{};
    FloorOrigins floorOrigins_{};
    std::uint64_t linkNumber_ = 0;      // Opens that succeeded
    bool portFunctionKnown_ = false;
    bool askingPortFunction_ = false;
    std::vector<SetAllPlan::Write> setAllWrites_;  // Set all: what the job writes, in order
    bool closeConfirmed_ = false;
    // Captions of the settings lists (their group's title, or the row's subject) as labels for
    // screen readers; the title itself is drawn by the group's frame.
    std::vector<std::pair<ControlId, QLabel*>> listCaptions_;
    AnswerWatch answerWatch_;
    QTimer* answerTimer_ = nullptr;
    ControlId pendingButton_ = ControlId::None;  // the button whose request is in flight
    UnitOperation pendingOperation_;
    bool windowSetsValues_ = false;  // the window itself changes a value list or floor box: no choice of the technician
    QPointer<QWidget> jobStarter_;   // the control that started the whole-unit job
    bool fitOnFirstFrame_ = true;  // fit again once a window manager has framed the window
    std::string statusBase_;            // the status line's own text
    std::uint64_t unrequested_ = 0;     // answers nobody asked for, on link countedLink_
    std::uint64_t countedLink_ = 0;      // the number of the link they came on
};

}  // namespace liftdesk
