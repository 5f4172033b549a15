// The main window's "Find unit": every serial port of the port list searched at each of the
// window's speeds with queries only (window/unit_search_job.h), off the window's thread, with a
// progress line and Cancel; the port and speed of the unit that answered are then put in the
// boxes (the user picks when several answer). Not while a link is open: the item is disabled then,
// as the port the link holds could not be searched. The port list also follows the adapters.
#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>

#include "i18n/placeholder_text.h"
#include "client/setting_values.h"
#include "client/unit_search_line.h"
#include "transport/port_name.h"
#include "window/setting_rows.h"
#include "ui/main_window.h"
#include "ui/port_combo_box.h"
#include "ui/port_watch.h"
#include "ui/whole_unit_dialogs.h"

namespace liftdesk {

QString MainWindow::findItemText() const { return textOr("IDD_MENU_FIND_UNIT", "查找设备(&F)..."); }

bool MainWindow::canFindUnit() const { return !link_->isOpen() && !job_ && !search_; }

void MainWindow::setUpUnitSearch(Options& options) {
    searchLine_ = std::move(options.searchLine);
    chooseUnit_ = std::move(options.chooseUnit);
    auto* ports = static_cast<PortComboBox*>(list(ControlId::PortBox));
    // Beside the port box: its own edit menu offers the search too.
    ports->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ports->lineEdit(), &QWidget::customContextMenuRequested, this, [this, ports](const QPoint& at) {
        QMenu* menu = ports->lineEdit()->createStandardContextMenu();
        menu->addSeparator();
        addFindUnitItem(*menu);
        menu->exec(ports->lineEdit()->mapToGlobal(at));
        delete menu;
    });
    // Adapters plugged in or out: the list is scanned afresh (the text in the box stays as it is).
    portWatch_ = new PortWatch(this, [ports] { ports->systemPortsChanged(); });
}

void MainWindow::addFindUnitItem(QMenu& menu) {
    QAction* find = menu.addAction(findItemText());
    find->setEnabled(canFindUnit());
    connect(find, &QAction::triggered, this, [this] { findUnit(); });
}

void MainWindow::findUnit() {
    if (!canFindUnit()) return;
    auto* ports = static_cast<PortComboBox*>(list(ControlId::PortBox));
    std::vector<std::string> names = ports->systemPortPaths();
    // The port typed in the box (a serial port, or a network converter's address) is tried too.
    const std::string typed = portDevicePath(controlText(ControlId::PortBox).trimmed().toStdString());
    if (!controlText(ControlId::PortBox).trimmed().isEmpty() &&
        std::find(names.begin(), names.end(), typed) == names.end())
        names.push_back(typed);
    if (names.empty()) {
        showNotice(lookup("IDD_FIND_NOPORTS", kLongText));
        return;
    }
    UnitSearchOptions options;
    options.waitMs = wholeUnitTiming_.timeoutMs;
    searchSteps_ = static_cast<int>(names.size() * options.speeds.size());
    searchTried_ = 0;
    searchProgress_ = makeWholeUnitProgress(this, windowTitle(), wholeText("IDD_WHOLE_CANCEL"), wholeText("IDD_FIND_TITLE"));
    searchProgress_->setRange(0, searchSteps_);
    connect(searchProgress_, &QProgressDialog::canceled, this, [this] { cancelFindUnit(); });
    searchProgress_->show();

    UnitSearchJob::Events events;
    // Both posted to the window's thread, in order; the last one ends the search.
    events.trying = [this](const std::string& port, long speed) {
        effects_.post([this, port, speed] { findUnitProgressed(port, speed); });
    };
    events.finished = [this](std::vector<PortFinding> findings, std::vector<std::optional<std::string>> floors) {
        effects_.post([this, findings = std::move(findings), floors = std::move(floors)] { endFindUnit(findings, floors); });
    };
    // A fresh opener each time: what it learnt of the ports holds for one search.
    search_ = std::make_unique<UnitSearchJob>(searchLine_ ? searchLine_ : searchLineOpener(), options, names,
                                              std::move(events));
}

void MainWindow::cancelFindUnit() {
    if (!search_) return;
    search_->cancel();
    if (searchProgress_) searchProgress_->setLabelText(wholeText("IDD_FIND_CANCELLING"));
}

void MainWindow::findUnitProgressed(const std::string& port, long speed) {
    if (!searchProgress_ || !search_ || search_->cancelled()) return;
    searchProgress_->setLabelText(QString::fromStdString(filledPlaceholders(
        lookup("IDD_FIND_PROGRESS", kLongText), {{"{port}", port}, {"{speed}", std::to_string(speed)}})));
    // Last: a window-modal progress dialog runs the event loop inside setValue, where the search's
    // end may be handled and the dialog closed.
    searchProgress_->setValue(std::min(++searchTried_, searchSteps_));
}

QString MainWindow::findingReadings(const PortFinding& finding, const std::optional<std::string>& floor) const {
    // The port function in the window's words, as its list names it.
    std::string function = finding.portFunction;
    const SettingSpec& spec = *settingForCode(CMD_PORT_FUNCTION);
    if (const std::optional<std::uint8_t> param = settingParam(spec, finding.portFunction))
        if (const int option = optionOfParam(spec, *param); option > 0) {
            const std::string shown = lookup(optionItemKey(settingRow(spec), option).c_str(), kLongText);
            if (!shown.empty()) function = shown;
        }
    const std::string floorText = !floor ? lookup("IDD_FIND_FLOOR_UNREAD", kLongText)
                                  : floor->empty() ? lookup("IDD_FIND_FLOOR_NONE", kLongText)
                                                   : *floor;
    return QString::fromStdString(filledPlaceholders(lookup("IDD_FIND_READINGS", kLongText),
                                                     {{"{function}", function}, {"{floor}", floorText}}));
}

void MainWindow::endFindUnit(const std::vector<PortFinding>& findings,
                             const std::vector<std::optional<std::string>>& floors) {
    const bool cancelled = search_ && search_->cancelled();
    search_.reset();  // its thread has told its end: this only joins it
    if (searchProgress_) {
        searchProgress_->disconnect(this);
        searchProgress_->close();
        searchProgress_->deleteLater();
        searchProgress_ = nullptr;
    }
    std::vector<PortFinding> answered;
    std::vector<std::optional<std::string>> answeredFloors;
    for (std::size_t i = 0; i < findings.size(); ++i)
        if (findings[i].kind == PortFinding::Kind::Answered) {
            answered.push_back(findings[i]);
            answeredFloors.push_back(i < floors.size() ? floors[i] : std::nullopt);
        }
    if (answered.empty()) {
        if (cancelled) return;
        // A port another program holds is named with its holder: the unit may well be there.
        std::string text = lookup("IDD_FIND_NONE", kLongText);
        for (const PortFinding& finding : findings)
            if (finding.kind == PortFinding::Kind::Busy)
                text += "\n" + filledPlaceholders(lookup(finding.error.holder.empty() ? "IDD_FIND_BUSY_UNKNOWN" : "IDD_FIND_BUSY",
                                                          kLongText),
                                                   {{"{port}", finding.port}, {"{holder}", finding.error.holder}});
            else if (finding.kind == PortFinding::Kind::Failed && finding.error.code == ErrorCode::TelnetConverter)
                text += "\n" + finding.port + ": " + lookup("IDD_OPENFAIL_TELNET", kLongText);
        showNotice(text);
        return;
    }
    std::size_t chosen = 0;
    if (answered.size() > 1) {
        // Each unit with what tells it apart: its port function and the floor of its port 1.
        std::vector<std::string> choices;
        for (std::size_t i = 0; i < answered.size(); ++i) {
            const PortFinding& finding = answered[i];
            choices.push_back(filledPlaceholders(lookup("IDD_FIND_CHOICE", kLongText),
                                                 {{"{port}", finding.port}, {"{speed}", std::to_string(finding.speed)}}) +
                              " - " + findingReadings(finding, answeredFloors[i]).toStdString());
        }
        const int pick = chooseUnit_ ? chooseUnit_(choices) : askWhichUnit(choices);
        if (pick < 0 || pick >= static_cast<int>(answered.size())) return;
        chosen = static_cast<std::size_t>(pick);
    }
    const PortFinding& found = answered[chosen];
    auto* ports = static_cast<PortComboBox*>(list(ControlId::PortBox));
    ports->setEditText(QString::fromStdString(found.port));
    ports->setToolTip(ports->currentText());
    if (found.speed > 0) setControlText(ControlId::BaudRateBox, std::to_string(found.speed));
    showNotice(filledPlaceholders(lookup("IDD_FIND_FOUND", kLongText),
                                  {{"{port}", found.port}, {"{speed}", std::to_string(found.speed)}}));
}

int MainWindow::askWhichUnit(const std::vector<std::string>& choices) {
    QStringList items;
    for (const std::string& choice : choices) items << QString::fromStdString(choice);
    bool ok = false;
    const QString item = QInputDialog::getItem(this, windowTitle(), wholeText("IDD_FIND_CHOOSE"), items, 0, false, &ok);
    return ok ? static_cast<int>(items.indexOf(item)) : -1;
}

}  // namespace liftdesk
