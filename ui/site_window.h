#pragma once
// The window's view of a site (client/site_file.h): a window of its own that the main window only
// opens. It reads a site file and shows its units in a table (name, location, line, state), reads
// every unit at once off the window's thread (client/site_status.h: lines in parallel, units on one
// line in turn; read-only queries) with progress and Cancel, and saves the commissioning record
// (client/site_report.h) as PDF or HTML. Double-click or Enter on a unit asks the main window to
// open that unit's line (openUnitRequested). Every text comes from the language file.

#include <QDialog>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/site_report.h"
#include "client/site_status.h"
#include "i18n/language_catalog.h"
#include "session/task_thread.h"
#include "ui/effect_queue.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace liftdesk {

class SiteWindow : public QDialog {
    Q_OBJECT

public:
    struct Options {
        SiteLineOpener openLine;  // unset: each unit's port opened by name, read-only
        SiteOptions reading;      // time-out, retries and workers of each refresh
        // The file dialogs (unset: the system's, starting where the window's file dialogs start).
        // "" when the person cancels. recordFile gets the name it proposes.
        std::function<std::string()> siteFile;
        std::function<std::string(const std::string& proposed)> recordFile;
        std::function<std::string()> now;  // "2026-12-18 14:03" (unset: the local time)
    };

    SiteWindow(const LanguageCatalog& catalog, Options options, QWidget* parent = nullptr);
    ~SiteWindow() override;

    // Reads the site file and, when it checks out, reads its units; false (and a notice in the
    // window) when it cannot be read or does not check out.
    bool openSite(const std::string& path);
    // Asks for a site file (the file dialog) and opens it; nothing when the person cancels.
    void chooseSite();
    void refresh();  // every unit read again
    void cancel();   // each line stops after the request in hand
    // Saves the record of the units as last read; PDF or HTML by the name's ending. Empty on
    // success, else why not, in the window's language.
    std::string saveRecord(const std::string& path);
    // The window's texts from the current language (after the main window switches language).
    void retranslate();

    bool refreshing() const { return static_cast<bool>(stop_); }
    const std::vector<UnitState>& states() const { return states_; }
    QTableWidget* table() const { return table_; }

    // Every language-file key the window looks up, for the check of the shipped language files.
    static std::vector<std::string> textKeys();

signals:
    // A unit chosen (double-click, Enter): the main window fills in its port and speed and opens
    // it.
    void openUnitRequested(QString port, long baud);
    // Each refresh's end (done or cancelled), after the table shows it.
    void refreshed();

protected:
    void reject() override;

private:
    std::string text(const char* key) const;
    QString qtext(const char* key) const;
    void chooseRecordFile();
    void showSiteProblem(const std::string& why);
    void fillTable();
    void showRow(int row);
    void unitRead(std::uint64_t generation, std::size_t index, const UnitState& state);
    void refreshDone(std::uint64_t generation, std::vector<UnitState> states);
    void showDetail();
    void updateButtons();
    std::string stateWords(const UnitState& state) const;
    std::string detailWords(const UnitState& state) const;
    std::string failureWords(const UnitState& state) const;

    const LanguageCatalog& catalog_;
    Options options_;
    std::string sitePath_;
    std::shared_ptr<const Site> site_;
    std::vector<UnitState> states_;            // as read, in the site's order
    std::vector<bool> read_;                   // which of states_ is known in this refresh
    std::shared_ptr<std::atomic<bool>> stop_;  // set while a refresh runs
    std::uint64_t generation_ = 0;
    std::size_t doneCount_ = 0;
    bool everRead_ = false;

    QPushButton* openButton_ = nullptr;
    QPushButton* refreshButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* recordButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPlainTextEdit* detail_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    // The reading's results carried to the window's thread under our own lock, so that the
    // sanitizers see the hand-over (Qt's own queue is not instrumented).
    EffectQueue toWindow_{[this] { runPosted(); }};
    void runPosted();
    TaskThread reader_;  // last: joined first, before what its task posts to is gone
};

}  // namespace liftdesk
