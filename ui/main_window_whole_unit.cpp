// The main window's whole-unit operations: Query all, Set all, Save unit to file and Write file into
// unit, each a WholeUnitJob on the line lent to it, with a progress dialog and Cancel.
#include <QComboBox>
#include <QProgressBar>
#include <QProgressDialog>

#include "base/shown_name.h"
#include "client/profile_transfer.h"
#include "client/value_checks.h"
#include "files/ini_file.h"
#include "protocol/floor_codec.h"
#include "window/button_action.h"
#include "window/exchange_failure_text.h"
#include "window/file_failure_text.h"
#include "window/profile_failure_text.h"
#include "window/read_back_effects.h"
#include "i18n/placeholder_text.h"
#include "ui/filled_text.h"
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
    const bool usable = link_->isOpen() && !job_ && !readingFile_;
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
        job.queryAll(rowIds, extensionMode_);
    });
}

void MainWindow::setAll(bool everything) {
    if (!link_->isOpen() || job_) return;
    SetAllPlan plan = planSetAll(origins_, floorOrigins_, extensionMode_.load(), WindowInputs(*this),
                                 everything ? SetAllScope::EverythingShown : SetAllScope::Changed);
    // Without the unit's port function no floor is written: its table is not known.
    if (!portFunctionKnown_) {
        std::vector<SetAllPlan::Write> settings;
        for (SetAllPlan::Write& w : plan.writes) {
            if (w.setting)
                settings.push_back(std::move(w));
            else
                plan.refused.push_back({nullptr, w.port, "IDD_PORT_FUNCTION_UNKNOWN", kLongText});
        }
        plan.writes = std::move(settings);
    }
    if (!everything) plan.leftOut.clear();  // only the changes are named
    refused_.clear();
    for (const SetAllPlan::Refusal& r : plan.refused) {
        const QString what = r.setting ? settingSubject(*r.setting) : controlText(portRow(r.port).label).trimmed();
        refused_.push_back((what + QStringLiteral(": ")).toStdString() + lookup(r.noticeKey.c_str(), r.noticeCapacity));
    }
    QWidget* starter = focusWidget();
    // A value its own button would refuse (a floor without an ID in extension mode, a time out of
    // range) is said before any question, and nothing is written until it is mended.
    if (!refused_.empty()) {
        QString text = wholeText("IDD_WHOLE_REFUSED_FIRST");
        for (const std::string& line : refused_) text += QStringLiteral("\n") + q(line);
        refused_.clear();
        showNotice(text.toStdString());
        restoreFocus(starter);
        return;
    }
    if (plan.writes.empty()) {
        QString text = wholeText(everything ? "IDD_WHOLE_NOTHING_TO_SET" : "IDD_WHOLE_NOTHING_CHANGED");
        for (const QString& line : leftOutLines(plan)) text += QStringLiteral("\n") + line;
        showNotice(text.toStdString());
        restoreFocus(starter);
        return;
    }
    const bool confirmed = prompts_->confirm(setAllQuestion(plan).toStdString());
    if (!confirmed) {
        restoreFocus(starter);
        return;
    }
    std::vector<UnitOperation> writes;
    for (const SetAllPlan::Write& w : plan.writes) writes.push_back(w.operation);
    setAllWrites_ = plan.writes;
    startWholeUnit(WholeUnitKind::SetAll, [writes](WholeUnitJob& job) { job.setAll(writes); });
}

QString MainWindow::setAllQuestion(const SetAllPlan& plan) const {
    // What will be written (setting or port -> value), then what is left out and why.
    QStringList lines;
    lines << filledText(wholeText("IDD_WHOLE_CONFIRM_SET"), {{"{count}", QString::number(plan.writes.size())}});
    for (const SetAllPlan::Write& w : plan.writes) {
        QString value = q(w.value).trimmed();
        if (w.setting && !w.setting->keyFamily) value = filledText(wholeText("IDD_WHOLE_SECONDS"), {{"{seconds}", QString::number(leadingDecimal(w.value))}});
        QString what = w.setting ? settingSubject(*w.setting) : controlText(portRow(w.port).label).trimmed();
        // In extension mode a floor goes to the ID its row names: "ID 3, port 2 → 888".
        if (!w.setting && w.extensionId != 0)
            what = q(filledPlaceholders(lookup("IDD_WHOLE_ID_PORT", kLongText),
                                        {{"{id}", std::to_string(w.extensionId)}, {"{port}", std::to_string(w.port)}}));
        lines << QStringLiteral("  %1 \u2192 %2").arg(what, value);
    }
    lines << leftOutLines(plan);
    return lines.join(QLatin1Char('\n'));
}

void MainWindow::showReadBack(const WholeUnitResult& result) {
    // The boxes show what the read-back found: the unit's values, not those of before the write.
    std::array<int, kPortCount> rowIds{};
    for (int port = 1; port <= kPortCount; ++port)
        rowIds[static_cast<std::size_t>(port - 1)] = rowExtensionId(controlText(portRow(port).idBox).toStdString());
    const std::size_t readBack = static_cast<std::size_t>(std::max(0, result.applied.checked));
    if (readBack == 0) return;
    for (const WindowEffect& effect :
         readBackEffects(writing_.profile, result.applied.differences, catalog_.textLookup(), extensionMode_, rowIds))
        applyEffect(effect);
}

QStringList MainWindow::leftOutLines(const SetAllPlan& plan) const {
    QStringList lines;
    if (plan.leftOut.empty()) return lines;
    lines << wholeText("IDD_WHOLE_LEFT_OUT");
    for (const SettingRow* row : plan.leftOut) lines << QStringLiteral("  ") + settingSubject(*row);
    return lines;
}

void MainWindow::saveUnitToFile() {
    if (job_ || readingFile_ || linkClosedNotice("IDD_MENU_SAVE_UNIT")) return;
    const std::string file = chosenSaveFile();
    if (file.empty() || !link_->isOpen() || job_) return;
    jobFile_ = file;
    startWholeUnit(WholeUnitKind::Save, [](WholeUnitJob& job) { job.save(); });
}


// --- The job -----------------------------------------------------------------------------------

void MainWindow::startWholeUnit(WholeUnitKind kind, const std::function<void(WholeUnitJob&)>& begin) {
    jobKind_ = kind;
    // The job pairs every answer from now on: a button's request still waiting is not sent again.
    stopAnswerWatch();
    askingPortFunction_ = false;
    // The starter gets the focus back at the end. Until then the focus waits on the port's Close,
    // so that disabling the whole-unit buttons cannot pass it down the Tab order to Delete all.
    jobStarter_ = focusWidget();
    if (jobStarter_ == control(ControlId::QueryAllButton) || jobStarter_ == control(ControlId::SetAllButton))
        control(ControlId::CloseButton)->setFocus();
    // The job's requests go through the link's thread, the one writer of the line.
    tap_ = std::make_unique<LineTap>(link_->jobWriter());
    // Answers now go to the job's pairing, not to the window's dispatcher.
    link_->divertReceive(tap_.get());
    WholeUnitJob::Events events;
    // Through the one queue to this window, after the answers posted before them.
    events.progress = [this](int done, int total) { effects_.post([this, done, total] { wholeUnitProgressed(done, total); }); };
    events.answers = [this](LinkAnswer&& answer) { effects_.post(LinkAnswers{std::move(answer)}); };
    events.finished = [this] { effects_.post([this] { endWholeUnit(); }); };
    job_ = std::make_unique<WholeUnitJob>(*tap_, wholeUnitTiming_, std::move(events),
                                          WholeUnitJob::LineHooks{tap_->stopper(), tap_->goneTeller()});
    refreshWholeUnitButtons();

    progress_ = makeWholeUnitProgress(this, windowTitle(), wholeText("IDD_WHOLE_CANCEL"),
                                      filledText(wholeText("IDD_WHOLE_PROGRESS"), {{"{done}", QStringLiteral("0")}, {"{total}", QStringLiteral("0")}}));
    connect(progress_, &QProgressDialog::canceled, this, [this] { cancelWholeUnit(); });
    // The bar is named after the operation it follows.
    const QString operation = kind == WholeUnitKind::QueryAll  ? controlText(ControlId::QueryAllButton)
                              : kind == WholeUnitKind::SetAll  ? controlText(ControlId::SetAllButton)
                              : kind == WholeUnitKind::Save    ? saveItemText()
                              : kind == WholeUnitKind::Compare ? compareItemText()
                                                               : writeItemText();
    if (auto* bar = progress_->findChild<QProgressBar*>())
        bar->setAccessibleName(QStringLiteral("%1, %2").arg(wholeText("IDD_ACC_PROGRESS"),
                                                            QString(operation).remove(QLatin1Char('&')).remove(QStringLiteral("...")).trimmed()));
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
    const QString text = filledText(wholeText("IDD_WHOLE_PROGRESS"), {{"{done}", QString::number(done)}, {"{total}", QString::number(total)}});
    setStatusText(text.toStdString());
    if (!progress_->wasCanceled()) progress_->setLabelText(text);
    progress_->setRange(0, total);
    // A window-modal progress dialog handles events inside setValue: the job may end in there.
    progress_->setValue(done);
}

void MainWindow::endWholeUnit() {
    if (!job_) return;
    job_->wait();
    // The tap outlives the job, which refers to it (its end stops the tap): declared first, it goes last.
    std::unique_ptr<LineTap> tap;
    // Taken out first: applying the job's effects below may apply a LinkLost, which ends the job too.
    const std::unique_ptr<WholeUnitJob> job = std::move(job_);
    link_->divertReceive(nullptr);
    tap = std::move(tap_);
    if (progress_) {
        progress_->disconnect(this);
        progress_->close();
        progress_->deleteLater();
        progress_ = nullptr;
    }
    // The answers the job posted are shown before its report.
    drainEffects();
    // A line lost under the job is said at once, before the report that tells of it; its closing
    // follows (the LinkLost effect).
    if (job->result().end == WholeUnitResult::End::LineLost)
        setStatusText(link_->statusText(LinkStatus::Lost));
    else if (link_->isOpen())
        setStatusText(link_->statusText(link_->status()));
    refreshWholeUnitButtons();
    restoreFocus(jobStarter_);
    if (jobKind_ == WholeUnitKind::SetAll) markWritten(setAllWrites_, static_cast<std::size_t>(job->result().done));
    if (jobKind_ == WholeUnitKind::Write && link_->isOpen()) showReadBack(job->result());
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
        lines << filledText(wholeText(writes ? "IDD_WHOLE_CANCELLED_WRITES" : "IDD_WHOLE_CANCELLED"),
                            {{"{done}", QString::number(done)}, {"{total}", QString::number(total)}});
        break;
    case WholeUnitResult::End::NoAnswer:
        // Nothing done at all (the first request got no fitting answer): no "0 of 0". A write
        // whose answer never came may have been taken: that is unknown, never "nothing done".
        lines << (result.done != 0 ? filledText(wholeText("IDD_WHOLE_NOANSWER"),
                                                 {{"{done}", QString::number(result.done)}, {"{total}", QString::number(total)}})
                  : writes         ? wholeText("IDD_WHOLE_NOANSWER_FIRST_WRITE")
                                   : wholeText("IDD_WHOLE_NOANSWER_FIRST"))
              << q(exchangeFailureText(inWords(result.error, result.failed), catalog_.textLookup()));
        break;
    case WholeUnitResult::End::LineLost:
        lines << filledText(wholeText("IDD_WHOLE_LINELOST"), {{"{done}", QString::number(result.done)}, {"{total}", QString::number(total)}})
              << q(exchangeFailureText(inWords(result.error, result.failed), catalog_.textLookup()));
        break;
    }
    if (!result.inFlight.empty())
        lines << filledText(wholeText("IDD_WHOLE_INFLIGHT"),
                            {{"{value}", result.failed ? operationInWords(*result.failed) : q(result.inFlight)}});

    switch (kind) {
    case WholeUnitKind::QueryAll:
        if (result.complete()) lines << filledText(wholeText("IDD_WHOLE_QUERY_DONE"), {{"{count}", QString::number(result.done)}});
        // In extension-number setting the floors are read for the IDs the rows name; a row
        // without an ID is said, not passed over in silence.
        if (result.complete() && extensionMode_.load()) {
            QStringList unread;
            for (int port = 1; port <= kPortCount; ++port)
                if (rowExtensionId(controlText(portRow(port).idBox).toStdString()) == 0) unread << QString::number(port);
            if (!unread.isEmpty())
                lines << filledText(wholeText(unread.size() == kPortCount ? "IDD_WHOLE_EXT_NONE_READ" : "IDD_WHOLE_EXT_NOT_READ"),
                                    {{"{ports}", unread.join(QStringLiteral(", "))}});
        }
        break;
    case WholeUnitKind::SetAll:
        if (result.complete()) lines << filledText(wholeText("IDD_WHOLE_SET_DONE"), {{"{count}", QString::number(result.done)}});
        if (!refused_.empty()) {
            lines << wholeText("IDD_WHOLE_REFUSED");
            for (const std::string& line : refused_) lines << q(line);
        }
        break;
    case WholeUnitKind::Save:
        if (result.complete()) {
            if (const Result<Done> saved = result.profile.toIni().saveAtomic(jobFile_); !saved)
                lines << filledText(wholeText("IDD_WHOLE_SAVEFAILED"), {{"{why}", q(fileFailureText(saved.error(), catalog_.textLookup()))}});
            else
                lines << filledText(wholeText("IDD_WHOLE_SAVED"),
                                    {{"{count}", QString::number(static_cast<qulonglong>(result.profile.valueCount()))},
                                     {"{file}", q(shownName(jobFile_))}});
        } else {
            lines << wholeText("IDD_WHOLE_NOT_SAVED");
        }
        break;
    case WholeUnitKind::Write: reportWrite(result, lines); break;
    case WholeUnitKind::Compare:
        if (result.complete()) {
            showComparison(result);
            return;
        }
        lines << wholeText("IDD_COMPARE_NOT_DONE");
        break;
    case WholeUnitKind::Survey:
        if (result.complete()) {
            askThenWrite(result.plan);
            return;
        }
        lines << wholeText("IDD_WHOLE_NOT_WRITTEN");
        break;
    }
    if (!lines.isEmpty()) showNotice(lines.join(QStringLiteral("\n")).toStdString());

    if (kind == WholeUnitKind::Write) showWriteDifferences(result);
}

}  // namespace liftdesk
