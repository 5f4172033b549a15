// The main window's button actions: link bar, port rows, settings groups and the monitor.
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include "base/shown_name.h"
#include "i18n/placeholder_text.h"
#include "window/box_reading.h"

#include "protocol/frames.h"
#include "window/port_rows.h"
#include "window/button_action.h"
#include "window/setting_rows.h"
#include "transport/line_description.h"
#include "transport/port_name.h"
#include "ui/main_window.h"
#include "ui/port_combo_box.h"
#include "window/recent_ports.h"
#include "ui/window_inputs.h"
#include "ui/open_failure_text.h"
#include "window/notice_keys.h"

namespace liftdesk {

void MainWindow::buttonClicked(ControlId id) {
    switch (id) {
    case ControlId::OpenButton:
        // What became of it is shown when the Open ends (openEnded).
        if (link_->isOpen() || link_->opening()) return;
        openingPort_ = portDevicePath(controlText(ControlId::PortBox).toStdString());
        link_->openAction(openingPort_, controlText(ControlId::BaudRateBox).toStdString());
        // Said while the Open (a TCP connect included) is under way.
        setStatusText(filledPlaceholders(lookup(describePort(openingPort_).network ? "IDD_STATUS_CONNECTING" : "IDD_STATUS_OPENING",
                                                kLongText),
                                         {{"{port}", openingPort_}}));
        return;
    case ControlId::CloseButton:
        if (!link_->isOpen()) return;
        link_->closeAction();
        forgetReadings();
        return;
    case ControlId::QueryAllButton: queryAll(); return;
    case ControlId::SetAllButton: setAll(); return;
    case ControlId::MonitorSendButton: link_->rawSend(controlText(ControlId::MonitorSendBox).toStdString()); return;
    case ControlId::MonitorClearButton:
        link_->clearMonitor();
        setControlText(ControlId::MonitorSendBox, {});
        pushMonitorLogs(link_->monitor().textLog(), link_->monitor().hexLog());
        return;
    default: break;
    }

    // The port rows' table (floors or extension numbers) is the unit's port function: without its
    // answer on this link no port button guesses it.
    if (link_->isOpen() && !portFunctionKnown_)
        for (const PortRowIds& row : kPortRows)
            if (id == row.query || id == row.set || id == row.del) {
                showNotice(lookup("IDD_PORT_FUNCTION_UNKNOWN", kLongText));
                return;
            }
    const ButtonAction action = planButtonAction(id, extensionMode_.load(), WindowInputs(*this));
    switch (action.kind) {
    case ButtonAction::Kind::None: break;
    case ButtonAction::Kind::Request: sendSingle(id, action.operation); break;
    case ButtonAction::Kind::Refuse: {
        std::string text = lookup(action.noticeKey.c_str(), action.noticeCapacity);
        // Said even without a language file: that is when a list has no entries.
        if (text.empty() && action.noticeKey == "IDD_NO_OPTIONS")
            text = "列表中没有选项（缺少语言文件），没有发送任何内容。";
        showNotice(text);
        break;
    }
    case ButtonAction::Kind::AskDeleteAll: deleteAll(); break;
    case ButtonAction::Kind::ClearPortBoxes: clearPortBoxes(); break;
    }
}

void MainWindow::deleteAll() {
    // Nothing to erase without a link: no question about it.
    if (!link_->isOpen()) {
        link_->sendRequest(UnitOperation::deleteAll());
        return;
    }
    // The question names what goes and on which port; Cancel is its default answer.
    std::string question = lookup("IDD_ASK_DELETE_ALL", kLongText);
    if (const std::size_t at = question.find("{port}"); at != std::string::npos)
        question.replace(at, 6, shownName(link_->portName()));
    if (question.empty()) question = lookup(kDeleteAllQuestion, kLongText);
    const bool confirmed = presenter_->askDeleteAll(question);
    restoreFocus(nullptr);
    if (!confirmed) return;
    sendSingle(ControlId::DeleteAllButton, UnitOperation::deleteAll());
}

void MainWindow::sendSingle(ControlId button, const UnitOperation& op) {
    if (op.kind == UnitOperation::Kind::DeleteAll) link_->markDeleteAll();
    const bool sent =
        link_->sendRequest(op, [this](int port) { return controlText(portRow(port).floorBox).toStdString(); });
    if (!sent) return;
    pendingButton_ = button;
    pendingOperation_ = op;
    answerWatch_.sent();
    answerTimer_->start(wholeUnitTiming_.timeoutMs);
    // Said while the answer is awaited.
    setStatusText(filledPlaceholders(lookup("IDD_STATUS_WAITING", kLongText),
                                     {{"{request}", operationInWords(op).toStdString()}}));
}

void MainWindow::answered(const WindowEffect& effect) {
    if (!answerWatch_.waiting()) return;
    // A floor the unit stored is what it holds now: no longer a change of the technician's.
    const UnitOperation& op = pendingOperation_;
    if ((op.kind == UnitOperation::Kind::SetFloor || op.kind == UnitOperation::Kind::SetExt) &&
        effect.kind == WindowEffect::Kind::Notice && op.port >= 1 && op.port <= kPortCount) {
        floorOrigins_[static_cast<std::size_t>(op.port - 1)] = ValueOrigin::ReadFromUnit;
        refreshMarkers();
    }
    stopAnswerWatch();
    if (askingPortFunction_) return;  // its own end puts the status line back
    if (link_->isOpen()) setStatusText(link_->statusText(link_->status()));
}

void MainWindow::askPortFunction() {
    askingPortFunction_ = true;
    const SettingSpec& spec = *settingForCode(CMD_PORT_FUNCTION);
    sendSingle(settingRow(spec).queryButton, UnitOperation::getSetting(spec));
    if (!answerWatch_.waiting()) {
        askingPortFunction_ = false;
        return;
    }
    setStatusText(link_->statusText(link_->status()) + " " + lookup("IDD_STATUS_ASKING_PORT_FUNCTION", kLongText));
}

void MainWindow::portFunctionAnswered() {
    portFunctionKnown_ = true;
    if (!askingPortFunction_) return;
    askingPortFunction_ = false;
    if (link_->isOpen() && !job_) setStatusText(link_->statusText(link_->status()));
}

void MainWindow::answerWaitEnded() {
    switch (answerWatch_.waitEnded()) {
    case AnswerWatch::AfterWait::Nothing: return;
    case AnswerWatch::AfterWait::SendAgain: {
        const UnitOperation op = pendingOperation_;
        if (op.kind == UnitOperation::Kind::DeleteAll) link_->markDeleteAll();
        if (link_->sendRequest(op, [this](int port) { return controlText(portRow(port).floorBox).toStdString(); }))
            answerTimer_->start(wholeUnitTiming_.timeoutMs);
        else
            stopAnswerWatch();
        return;
    }
    case AnswerWatch::AfterWait::NoAnswer:
        askingPortFunction_ = false;
        setStatusText(noAnswerText());
        return;
    }
}

void MainWindow::stopAnswerWatch() {
    answerWatch_.answered();
    if (answerTimer_) answerTimer_->stop();
}

std::string MainWindow::noAnswerText() const {
    // "No answer from the unit to Query, port 3.", in the window's language.
    auto fill = [](std::string text, const std::string& placeholder, const std::string& value) {
        if (const std::size_t at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), value);
        return text;
    };
    const std::string button = controlText(pendingButton_).remove(QLatin1Char('&')).trimmed().toStdString();
    for (int port = 1; port <= kPortCount; ++port) {
        const PortRowIds& row = portRow(port);
        if (pendingButton_ == row.query || pendingButton_ == row.set || pendingButton_ == row.del)
        {
            std::string text = fill(fill(lookup("IDD_NOANSWER_PORT", kLongText), "{button}", button), "{port}", std::to_string(port));
            if (!pendingOperation_.isQuery()) text += " " + lookup("IDD_NOANSWER_UNKNOWN", kLongText);
            return text;
        }
    }
    std::string what = shownName(link_->portName());
    for (const SettingRow& row : kSettingRows)
        if (pendingButton_ == row.queryButton || pendingButton_ == row.setButton) what = settingSubject(row).toStdString();
    std::string text = fill(fill(lookup("IDD_NOANSWER", kLongText), "{button}", button), "{what}", what);
    // A write whose answer never came may have been taken all the same.
    if (!pendingOperation_.isQuery()) text += " " + lookup("IDD_NOANSWER_UNKNOWN", kLongText);
    return text;
}

void MainWindow::openEnded() {
    // Another unit may be at the other end: nothing read before counts, and the port rows wait in
    // floor mode for the unit's own answer about its port function, asked at once.
    if (link_->isOpen()) {
        ++linkNumber_;
        if (extensionMode_.load()) {
            extensionMode_.store(false);
            setIdColumn(false);
            refreshHeaders(false);
            clearPortBoxes();
        }
        forgetReadings();
        askPortFunction();
    }
    // A network converter reached is offered first in the port list from now on.
    if (link_->isOpen() && describePort(openingPort_).network) {
        const std::vector<std::string> recent = withRecentPort(readRecentPorts(catalog_.settingsPath()), openingPort_);
        writeRecentPorts(catalog_.settingsPath(), recent);
        showRecentPorts(recent);
    }
    showOpenFailure();
}

void MainWindow::showRecentPorts(const std::vector<std::string>& names) {
    QStringList entries;
    for (const std::string& name : names) entries << QString::fromStdString(name);
    static_cast<PortComboBox*>(list(ControlId::PortBox))->setRecentEntries(entries);
}

void MainWindow::showOpenFailure() {
    // The status line says that Open failed; a notice, and the status line's tooltip, say why in
    // the window's language.
    QWidget* status = control(ControlId::StatusLine);
    if (link_->status() != LinkStatus::OpenFailed) {
        status->setToolTip(QString());
        return;
    }
    const std::string reason = openFailureText(link_->lastOpenError(), catalog_.textLookup());
    status->setToolTip(QString::fromStdString(reason));
    showNotice(reason);
}

}  // namespace liftdesk
