#pragma once
// The main window's "Find unit", a part of its own: every serial port of the port list (and the
// port typed in the box) searched at each of the window's speeds with queries only
// (session/unit_search_job), off the window's thread, with a progress line and Cancel; the port and
// speed of the unit that answered are then put in the boxes (the technician picks when several
// answer). Not while a link is open or a whole-unit job runs: the port the link holds could not be
// searched. It also keeps the port list following the adapters plugged in or out.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/unit_finder.h"
#include "i18n/language_catalog.h"
#include "session/unit_search_job.h"

class QMenu;
class QProgressDialog;
class QWidget;

namespace liftdesk {

class PortComboBox;

class UnitFinderPart : public QObject {
public:
    // What the part uses of the window it belongs to.
    struct Host {
        QWidget* window = nullptr;      // parent of its dialogs; its title names them
        PortComboBox* ports = nullptr;  // the port box: the ports searched, where the port found goes
        std::function<void(long speed)> setSpeed;                // the speed box
        std::function<void(const std::string& text)> showNotice;
        std::function<void(std::function<void()>)> toWindow;     // runs a task on the window's thread, in order
        std::function<bool()> busy;     // a link open or opening, or a whole-unit job: no search
        std::function<int()> waitMs;    // the wait for each answer
    };
    // `searchLine`: the lines searched (empty: the system's ports); `chooseUnit`: the index of the
    // unit chosen when several answered, -1 for none (empty: a dialog).
    UnitFinderPart(LanguageCatalog& catalog, Host host, SearchLineOpener searchLine,
                   std::function<int(const std::vector<std::string>& choices)> chooseUnit);
    ~UnitFinderPart() override;  // cancels the search and waits for it

    QString itemText() const;
    bool canFind() const;
    void addItem(QMenu& menu);  // the search as an item of `menu`, enabled while it can run
    void find();
    void cancel();
    bool running() const { return search_ != nullptr; }
    QProgressDialog* progress() const { return progress_; }
    // The search ends now (the window goes): cancelled, waited for.
    void stop() { search_.reset(); }

private:
    std::string text(const char* key) const;
    void progressed(const std::string& port, long speed);
    void ended(const std::vector<PortFinding>& findings, const std::vector<std::optional<std::string>>& floors);
    QString readings(const PortFinding& finding, const std::optional<std::string>& floor) const;
    int askWhichUnit(const std::vector<std::string>& choices);

    LanguageCatalog& catalog_;
    Host host_;
    SearchLineOpener searchLine_;
    std::function<int(const std::vector<std::string>&)> chooseUnit_;
    std::unique_ptr<UnitSearchJob> search_;
    QProgressDialog* progress_ = nullptr;
    int steps_ = 0;
    int tried_ = 0;
};

}  // namespace liftdesk
