// The main window's whole-unit operations: Query all, Set all, Save unit to file and Write file into
// unit, each a WholeUnitJob on the line lent to it, with a progress dialog and Cancel.
#include <QComboBox>
#include <QProgressDialog>

#include "client/profile_transfer.h"
#include "client/value_checks.h"
#include "i18n/ini_file.h"
#include "protocol/floor_codec.h"
#include "window/button_action.h"
#include "window/exchange_failure_text.h"
#include "window/file_failure_text.h"
#include "window/profile_failure_text.h"
#include "ui/main_window.h"
#include "ui/whole_unit_dialogs.h"
#include "ui/window_inputs.h"
#include "window/port_rows.h"
#include "window/setting_rows.h"

namespace liftdesk {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QString MainWindow::saveItemText() const { return textOr("IDD_MENU_SAVE_UNIT", "保存设备配置到文件(&S)..."); }
QString MainWindow::writeItemText() const { return textOr("IDD_MENU_WRITE_FILE", "将文件写入设备(&W)..."); }

void MainWindow::refreshWholeUnitButtons() {
    if (!link_) return;
    const bool usable = link_->isOpen() && !job_ && !fileReader_.joinable();
    for (ControlId id : {ControlId::QueryAllButton, ControlId::SetAllButton}) control(id)->setEnabled(usable);
}

// --- Plans -------------------------------------------------------------------------------------

void MainWindow::queryAll() {
    if (!link_->isOpen() || job_) return;
    // The ID boxes are read now, on the window's thread; the job picks the floors once it knows the mode.
    WholeUnitJob::RowExtensionIds rowIds{};
    for (int port = 1; port <= kPortCount; ++port)
        rowIds[static_cast<std::size_t>(port - 1)] = rowExtensionId(controlText(portRow(port).idBox).toStdString());
    startWholeUnit(WholeUnitKind::QueryAll, [this, rowIds](WholeUnitJob& job) {
        job.queryAll(rowIds, catalog_.textLookup(), extensionMode_);
    });
}

void MainWindow::setAll() {
    if (!link_->isOpen() || job_) return;
    std::vector<UnitOperation> writes;
    refused_.clear();
    const WindowInputs inputs(*this);
    auto refuse = [&](const QString& what, const std::string& noticeKey, int capacity) {
        refused_.push_back((what.trimmed() + QStringLiteral(": ")).toStdString() + lookup(noticeKey.c_str(), capacity));
    };
    // Settings: every list that holds a value, with its own Set button's checks.
    for (const SettingRow& row : kSettingRows) {
        if (list(row.valueList)->currentIndex() < 0 && controlText(row.valueList).trimmed().isEmpty()) continue;
        const ButtonAction action = planButtonAction(row.setButton, extensionMode_.load(), inputs);
        const QString what = controlText(row.group);
        if (action.kind == ButtonAction::Kind::Refuse) {
            refuse(what, action.noticeKey, action.noticeCapacity);
        } else if (action.kind == ButtonAction::Kind::Request) {
            writes.push_back(action.operation);
        }
    }
    // Floors: every floor box that holds a value.
    const bool extension = extensionMode_.load();
    for (int port = 1; port <= kPortCount; ++port) {
        const PortRowIds& row = portRow(port);
        const std::string floor = controlText(row.floorBox).toStdString();
        if (floor.empty()) continue;
        const QString what = controlText(row.label);
        const ButtonAction action = planButtonAction(row.set, extension, inputs);
        if (action.kind == ButtonAction::Kind::Refuse) {
            refuse(what, action.noticeKey, action.noticeCapacity);
            continue;
        }
        PackedFloor packed{};
        if (!packFloor(floor.substr(0, 9), packed) || !checkFloor(floor).empty()) {
            refuse(what, extension ? "IDD_MESSAGE27" : "IDD_MESSAGE6", kLongText);
            continue;
        }
        if (extension)
            writes.push_back(UnitOperation::setExt(rowExtensionId(controlText(row.idBox).toStdString()), port, floor));
        else
            writes.push_back(UnitOperation::setFloor(port, floor));
    }
    if (writes.empty()) {
        QString text = wholeText("IDD_WHOLE_NOTHING_TO_SET");
        for (const std::string& line : refused_) text += QStringLiteral("\n") + q(line);
        showNotice(text.toStdString());
        return;
    }
    if (!prompts_->confirm(wholeText("IDD_WHOLE_CONFIRM_SET").arg(writes.size()).toStdString())) return;
    startWholeUnit(WholeUnitKind::SetAll, [writes](WholeUnitJob& job) { job.setAll(writes); });
}

void MainWindow::saveUnitToFile() {
    if (job_ || fileReader_.joinable() || linkClosedNotice("IDD_MENU_SAVE_UNIT")) return;
    const std::string file = chosenSaveFile();
    if (file.empty() || !link_->isOpen() || job_) return;
    jobFile_ = file;
    startWholeUnit(WholeUnitKind::Save, [](WholeUnitJob& job) { job.save(); });
}

void MainWindow::writeFileIntoUnit() {
    if (job_ || fileReader_.joinable() || linkClosedNotice("IDD_MENU_WRITE_FILE")) return;
    const std::string file =
        prompts_->fileToRead(lookup("IDD_WHOLE_WRITE_TITLE", kLongText), lookup("IDD_WHOLE_FILTER", kLongText));
    if (file.empty()) return;
    // The same refusals as liftctl apply: nothing is written for a file that does not check out.
    readProfileThenWrite(file);
}

// --- The job -----------------------------------------------------------------------------------

void MainWindow::startWholeUnit(WholeUnitKind kind, const std::function<void(WholeUnitJob&)>& begin) {
    jobKind_ = kind;
    tap_ = std::make_unique<LineTap>([this](const std::uint8_t* data, std::size_t count) {
        Line* line = link_->line();
        return line && line->write(data, count).ok() ? count : std::size_t{0};
    });
    // Answers now go to the job's pairing, not to the window's dispatcher.
    link_->divertReceive(tap_.get());
    WholeUnitJob::Events events;
    // Through the one queue to this window, after the answers posted before them.
    events.progress = [this](int done, int total) { effects_.post([this, done, total] { wholeUnitProgressed(done, total); }); };
    events.effects = [this](WindowEffects&& effects) { postEffects(std::move(effects)); };
    events.finished = [this] { effects_.post([this] { endWholeUnit(); }); };
    job_ = std::make_unique<WholeUnitJob>(*tap_, wholeUnitTiming_, std::move(events));
    refreshWholeUnitButtons();

    progress_ = makeWholeUnitProgress(this, windowTitle(), wholeText("IDD_WHOLE_CANCEL"),
                                      wholeText("IDD_WHOLE_PROGRESS").arg(0).arg(0));
    connect(progress_, &QProgressDialog::canceled, this, [this] { cancelWholeUnit(); });
    progress_->show();
    begin(*job_);
}

void MainWindow::cancelWholeUnit() {
    if (!job_) return;
    job_->cancel();
    if (progress_) progress_->setLabelText(wholeText("IDD_WHOLE_CANCELLING"));
}

void MainWindow::wholeUnitProgressed(int done, int total) {
    if (!progress_ || !job_) return;
    const QString text = wholeText("IDD_WHOLE_PROGRESS").arg(done).arg(total);
    setStatusText(text.toStdString());
    if (!progress_->wasCanceled()) progress_->setLabelText(text);
    progress_->setRange(0, total);
    // A window-modal progress dialog handles events inside setValue: the job may end in there.
    progress_->setValue(done);
}

void MainWindow::endWholeUnit() {
    if (!job_) return;
    job_->wait();
    // Taken out first: applying the job's effects below may apply a LinkLost, which ends the job too.
    const std::unique_ptr<WholeUnitJob> job = std::move(job_);
    link_->divertReceive(nullptr);
    const std::unique_ptr<LineTap> tap = std::move(tap_);
    if (progress_) {
        progress_->disconnect(this);
        progress_->close();
        progress_->deleteLater();
        progress_ = nullptr;
    }
    // The answers the job posted are shown before its report.
    drainEffects();
    if (link_->isOpen()) setStatusText(lookup("IDD_STATUS1", kLongText));
    refreshWholeUnitButtons();
    reportWholeUnit(jobKind_, job->result());
}

void MainWindow::reportWholeUnit(WholeUnitKind kind, const WholeUnitResult& result) {
    QStringList lines;
    const bool writes = kind == WholeUnitKind::SetAll || kind == WholeUnitKind::Write;
    const int done = kind == WholeUnitKind::Write ? result.applied.valuesWritten() : result.done;
    const int total = result.total;
    switch (result.end) {
    case WholeUnitResult::End::Done: break;
    case WholeUnitResult::End::Cancelled:
        lines << wholeText(writes ? "IDD_WHOLE_CANCELLED_WRITES" : "IDD_WHOLE_CANCELLED").arg(done).arg(total);
        break;
    case WholeUnitResult::End::NoAnswer:
        // Nothing done at all (the first request got no fitting answer): no "0 of 0".
        lines << (result.done == 0 ? wholeText("IDD_WHOLE_NOANSWER_FIRST")
                                   : wholeText("IDD_WHOLE_NOANSWER").arg(result.done).arg(total))
              << q(exchangeFailureText(result.error, catalog_.textLookup()));
        break;
    case WholeUnitResult::End::LineLost:
        lines << wholeText("IDD_WHOLE_LINELOST").arg(result.done).arg(total)
              << q(exchangeFailureText(result.error, catalog_.textLookup()));
        break;
    }
    if (!result.inFlight.empty()) lines << wholeText("IDD_WHOLE_INFLIGHT").arg(q(result.inFlight));

    switch (kind) {
    case WholeUnitKind::QueryAll:
        if (result.complete()) lines << wholeText("IDD_WHOLE_QUERY_DONE").arg(result.done);
        break;
    case WholeUnitKind::SetAll:
        if (result.complete()) lines << wholeText("IDD_WHOLE_SET_DONE").arg(result.done);
        if (!refused_.empty()) {
            lines << wholeText("IDD_WHOLE_REFUSED");
            for (const std::string& line : refused_) lines << q(line);
        }
        break;
    case WholeUnitKind::Save:
        if (result.complete()) {
            if (const Result<Done> saved = result.profile.toIni().saveAtomic(jobFile_); !saved)
                lines << wholeText("IDD_WHOLE_SAVEFAILED").arg(q(fileFailureText(saved.error(), catalog_.textLookup())));
            else
                lines << wholeText("IDD_WHOLE_SAVED")
                             .arg(static_cast<qulonglong>(result.profile.valueCount()))
                             .arg(q(jobFile_));
        } else {
            lines << wholeText("IDD_WHOLE_NOT_SAVED");
        }
        break;
    case WholeUnitKind::Write: reportWrite(result, lines); break;
    case WholeUnitKind::Survey:
        if (result.complete()) {
            askThenWrite(result.profile.extensions);
            return;
        }
        lines << wholeText("IDD_WHOLE_NOT_WRITTEN");
        break;
    }
    if (!lines.isEmpty()) showNotice(lines.join(QStringLiteral("\n")).toStdString());

    if (kind == WholeUnitKind::Write) showWriteDifferences(result);
}

}  // namespace liftdesk
