/*
 * Searches the ports for units and puts the one found in the window's port and speed boxes. find()
 * gathers the port names, opens the progress dialog and creates a UnitSearchJob, whose events come
 * back through Host::toWindow to progressed() and at last to ended(). A search counts as running
 * while search_ is set, and canFind() refuses a second one meanwhile. cancel() only asks the job
 * to stop; ended() drops the job, closes the dialog, and fills the boxes or tells that nothing was
 * found.
 */
#include "ui/unit_finder_part.h"

#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>

#include "client/setting_values.h"
#include "client/unit_search_line.h"
#include "protocol/frames.h"
#include "i18n/placeholder_text.h"
#include "transport/port_name.h"
#include "ui/port_combo_box.h"
#include "ui/port_watch.h"
#include "ui/whole_unit_dialogs.h"
#include "window/setting_rows.h"

namespace liftdesk {

UnitFinderPart::UnitFinderPart(LanguageCatalog& catalog, Host host, SearchLineOpener searchLine,
                               std::function<int(const std::vector<std::string>&)> chooseUnit)
    : QObject(host.window),
      catalog_(catalog),
      host_(std::move(host)),
      searchLine_(std::move(searchLine)),
      chooseUnit_(std::move(chooseUnit)) {
    PortComboBox* ports = host_.ports;
    // Beside the port box: its own edit menu offers the search too.
    ports->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    // createStandardContextMenu() hands the menu to its caller, so it is deleted here once exec()
    // has returned. It is built anew for each request, which keeps the search item's enabled state
    // current.
    connect(ports->lineEdit(), &QWidget::customContextMenuRequested, this, [this, ports](const QPoint& at) {
        QMenu* menu = ports->lineEdit()->createStandardContextMenu();
        menu->addSeparator();
        addItem(*menu);
        menu->exec(ports->lineEdit()->mapToGlobal(at));
        delete menu;
    });
    // Adapters plugged in or out: the list is scanned afresh (the text in the box stays as it is).
    new PortWatch(this, [ports] { ports->systemPortsChanged(); });
}

// The search is ended first, while the members its event handlers use still exist.
UnitFinderPart::~UnitFinderPart() { stop(); }

std::string UnitFinderPart::text(const char* key) const { return catalog_.lookup(key, kLongText); }

QString UnitFinderPart::itemText() const {
    // Blank text from the catalog counts as missing, so the item keeps a readable label.
    const QString looked = QString::fromStdString(text("IDD_MENU_FIND_UNIT")).trimmed();
    return looked.isEmpty() ? QString::fromUtf8("查找设备(&F)...") : looked;
}

// A host without a busy function is taken as idle.
bool UnitFinderPart::canFind() const { return !search_ && !(host_.busy && host_.busy()); }

void UnitFinderPart::addItem(QMenu& menu) {
    QAction* item = menu.addAction(itemText());
    item->setEnabled(canFind());
    connect(item, &QAction::triggered, this, [this] { find(); });
}

void UnitFinderPart::find() {
    // Checked again: a link may have opened since the menu item was enabled, and find() can be
    // called without the menu.
    if (!canFind()) return;
    std::vector<std::string> names = host_.ports->systemPortPaths();
    // The port typed in the box (a serial port, or a network converter's tcp:// address) is tried too.
    const QString typedText = host_.ports->currentText().trimmed();
    // The typed name is compared in the form portDevicePath() gives it, so a port already listed
    // under that path is not added twice. An empty box adds nothing.
    const std::string typed = portDevicePath(typedText.toStdString());
    if (!typedText.isEmpty() && std::find(names.begin(), names.end(), typed) == names.end()) names.push_back(typed);
    if (names.empty()) {
        host_.showNotice(text("IDD_FIND_NOPORTS"));
        return;
    }
    UnitSearchOptions options;
    if (host_.waitMs) options.waitMs = host_.waitMs();
    // One step for each port at each speed: 3 ports at 4 speeds make 12 steps.
    steps_ = static_cast<int>(names.size() * options.speeds.size());
    tried_ = 0;
    progress_ = makeWholeUnitProgress(host_.window, host_.window->windowTitle(),
                                      QString::fromStdString(text("IDD_WHOLE_CANCEL")),
                                      QString::fromStdString(text("IDD_FIND_TITLE")));
    progress_->setRange(0, steps_);
    connect(progress_, &QProgressDialog::canceled, this, [this] { cancel(); });
    progress_->show();

    UnitSearchJob::Events events;
    // Both posted to the window's thread, in order; the last one ends the search.
    events.trying = [this](const std::string& port, long speed) {
        host_.toWindow([this, port, speed] { progressed(port, speed); });
    };
    events.finished = [this](std::vector<PortFinding> findings, std::vector<std::optional<std::string>> floors) {
        host_.toWindow([this, findings = std::move(findings), floors = std::move(floors)] { ended(findings, floors); });
    };
    // A fresh opener each time: what it learnt of the ports holds for one search.
    search_ = std::make_unique<UnitSearchJob>(searchLine_ ? searchLine_ : searchLineOpener(), options, names,
                                              std::move(events));
}

void UnitFinderPart::cancel() {
    // The job stays in search_ after the request, so canFind() keeps refusing a new search until
    // this one has wound down.
    if (!search_) return;
    search_->cancel();
    if (progress_) progress_->setLabelText(QString::fromStdString(text("IDD_FIND_CANCELLING")));
}

// Counts one step per report, held to steps_: with 12 steps the first report sets the bar to 1,
// and a thirteenth would leave it at 12.
void UnitFinderPart::progressed(const std::string& port, long speed) {
    // A report posted before the cancel or the end can arrive after it; it must not overwrite the
    // cancelling text or use a dialog that is gone.
    if (!progress_ || !search_ || search_->cancelled()) return;
    progress_->setLabelText(QString::fromStdString(
        filledPlaceholders(text("IDD_FIND_PROGRESS"), {{"{port}", port}, {"{speed}", std::to_string(speed)}})));
    // Last: a window-modal progress dialog runs the event loop inside setValue, where the search's
    // end may be handled and the dialog closed.
    progress_->setValue(std::min(++tried_, steps_));
}

QString UnitFinderPart::readings(const PortFinding& finding, const std::optional<std::string>& floor) const {
    // The port function in the window's words, as its list names it.
    std::string function = finding.portFunction;
    const SettingSpec& spec = *settingForCode(CMD_PORT_FUNCTION);
    // The finding's own word for the function stays unless it maps to an option above 0 that has a
    // text in the catalog.
    if (const std::optional<std::uint8_t> param = settingParam(spec, finding.portFunction))
        if (const int option = optionOfParam(spec, *param); option > 0) {
            const std::string shown = catalog_.lookup(optionItemKey(settingRow(spec), option).c_str(), kLongText);
            if (!shown.empty()) function = shown;
        }
    // No value means the floor was not read, an empty string that there is none; other text is
    // shown as it stands.
    const std::string floorText = !floor ? text("IDD_FIND_FLOOR_UNREAD")
                                  : floor->empty() ? text("IDD_FIND_FLOOR_NONE")
                                                   : *floor;
    return QString::fromStdString(
        filledPlaceholders(text("IDD_FIND_READINGS"), {{"{function}", function}, {"{floor}", floorText}}));
}

void UnitFinderPart::ended(const std::vector<PortFinding>& findings,
                           const std::vector<std::optional<std::string>>& floors) {
    // Read before the reset below, since the flag goes with the job.
    const bool cancelled = search_ && search_->cancelled();
    search_.reset();  // its thread has told its end: this only waits for it
    if (progress_) {
        // Closing a QProgressDialog emits canceled(), which must not lead back into cancel() from
        // here.
        progress_->disconnect(this);
        progress_->close();
        // Not deleted at once: this may run in the event loop inside the dialog's own setValue(),
        // called by progressed(), and that call still has to return.
        progress_->deleteLater();
        progress_ = nullptr;
    }
    // Both lists are filled together, so an index means the same unit in each. Units that answered
    // before a cancel are kept and still offered.
    std::vector<PortFinding> answered;
    std::vector<std::optional<std::string>> answeredFloors;
    for (std::size_t i = 0; i < findings.size(); ++i)
        if (findings[i].kind == PortFinding::Kind::Answered) {
            answered.push_back(findings[i]);
            answeredFloors.push_back(i < floors.size() ? floors[i] : std::nullopt);
        }
    if (answered.empty()) {
        // A cancel without an answer ends silently: saying that no unit was found would mislead
        // when ports were left untried.
        if (cancelled) return;
        // A port another program holds is named with its holder: the unit may well be there.
        std::string notice = text("IDD_FIND_NONE");
        // Adds a line for each busy port and each one that failed with TelnetConverter; other
        // failures are not listed.
        for (const PortFinding& finding : findings)
            if (finding.kind == PortFinding::Kind::Busy)
                notice += "\n" + filledPlaceholders(text(finding.error.holder.empty() ? "IDD_FIND_BUSY_UNKNOWN" : "IDD_FIND_BUSY"),
                                                    {{"{port}", finding.port}, {"{holder}", finding.error.holder}});
            else if (finding.kind == PortFinding::Kind::Failed && finding.error.code == ErrorCode::TelnetConverter)
                notice += "\n" + finding.port + ": " + text("IDD_OPENFAIL_TELNET");
        host_.showNotice(notice);
        return;
    }
    std::size_t chosen = 0;
    if (answered.size() > 1) {
        // Each unit with what tells it apart: its port function and the floor of its port 1.
        std::vector<std::string> choices;
        for (std::size_t i = 0; i < answered.size(); ++i) {
            const PortFinding& finding = answered[i];
            choices.push_back(filledPlaceholders(text("IDD_FIND_CHOICE"),
                                                 {{"{port}", finding.port}, {"{speed}", std::to_string(finding.speed)}}) +
                              " - " + readings(finding, answeredFloors[i]).toStdString());
        }
        const int pick = chooseUnit_ ? chooseUnit_(choices) : askWhichUnit(choices);
        // -1 stands for no choice; that, or an index outside the list, leaves both boxes as they
        // were.
        if (pick < 0 || pick >= static_cast<int>(answered.size())) return;
        chosen = static_cast<std::size_t>(pick);
    }
    const PortFinding& found = answered[chosen];
    host_.ports->setEditText(QString::fromStdString(found.port));
    host_.ports->setToolTip(host_.ports->currentText());
    // A finding without a positive speed leaves the speed box alone.
    if (found.speed > 0) host_.setSpeed(found.speed);
    host_.showNotice(filledPlaceholders(text("IDD_FIND_FOUND"),
                                        {{"{port}", found.port}, {"{speed}", std::to_string(found.speed)}}));
}

int UnitFinderPart::askWhichUnit(const std::vector<std::string>& choices) {
    QStringList items;
    for (const std::string& choice : choices) items << QString::fromStdString(choice);
    bool ok = false;
    const QString item = QInputDialog::getItem(host_.window, host_.window->windowTitle(),
                                               QString::fromStdString(text("IDD_FIND_CHOOSE")), items, 0, false, &ok);
    // The dialog gives back the item's text, not its position, so the index is looked up; of two
    // equal texts the first would be taken.
    return ok ? static_cast<int>(items.indexOf(item)) : -1;
}

}  // namespace liftdesk
