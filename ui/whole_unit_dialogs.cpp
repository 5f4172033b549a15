/*
 * Asks the whole-unit questions in modal dialogs, and builds the differences table and the
 * progress box. The prompts that ask something block in exec() and return the answer, with false
 * or an empty string for a cancel. Both file dialogs start in startFolder() and pass an accepted
 * name through chosen(), which remembers its folder for the next time. showDifferences() runs the
 * dialog made by makeDifferencesDialog(), whose buttons turn the same rows into text with
 * differencesTable().
 */
#include "ui/whole_unit_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QSaveFile>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QProgressDialog>
#include <QTableWidget>
#include <QVBoxLayout>

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include "ui/confirm_dialog.h"
#include "window/profile_files.h"

namespace liftdesk {

namespace {
QString q(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

// The window's own confirmation box: its OK and Cancel read in the window's language.
bool DialogWholeUnitPrompts::confirm(const std::string& text) {
    ConfirmDialog dialog(catalog_, parent_);
    dialog.setText(text);
    return dialog.exec() == QDialog::Accepted;
}

bool DialogWholeUnitPrompts::confirmWrite(const std::string& text, const std::string& details) {
    QMessageBox box(QMessageBox::Question, q(catalog_.lookup("IDD134_Title", kLongText)), q(text),
                    QMessageBox::Ok | QMessageBox::Cancel, parent_);
    // "Show Details..." comes from Qt's own translations, the list from the window's language.
    if (!details.empty()) box.setDetailedText(q(details));
    const std::string ok = catalog_.lookup("IDD134_1", kLongText);
    const std::string cancel = catalog_.lookup("IDD134_2", kLongText);
    // A text missing from the catalog leaves Qt's own button label in place.
    if (!ok.empty()) box.button(QMessageBox::Ok)->setText(q(ok));
    if (!cancel.empty()) box.button(QMessageBox::Cancel)->setText(q(cancel));
    // A stray Enter must not write: Cancel is the default.
    box.setDefaultButton(QMessageBox::Cancel);
    // Escape and closing the box answer Cancel too, so only a pressed OK returns true.
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

QString DialogWholeUnitPrompts::startFolder() const {
    const QString remembered = q(rememberedProfileFolder(catalog_.settingsPath()));
    // A remembered folder that has since been deleted, or whose drive is gone, is passed over.
    if (!remembered.isEmpty() && QDir(remembered).exists()) return remembered;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) documents = QDir::homePath();
    const QString folder = QDir(documents).filePath(QStringLiteral("Liftdesk"));
    // mkpath() also succeeds when the folder is already there; if it cannot be made, the dialogs
    // start in its parent.
    return QDir().mkpath(folder) ? folder : documents;
}

// Reached only with an accepted file, so a cancelled dialog leaves the remembered folder alone.
// For /home/user/units/a.ini it remembers /home/user/units and returns the full name.
std::string DialogWholeUnitPrompts::chosen(const QString& file) {
    if (file.isEmpty()) return {};
    rememberProfileFolder(catalog_.settingsPath(), QFileInfo(file).absolutePath().toStdString());
    return file.toStdString();
}

std::string DialogWholeUnitPrompts::fileToSave(const std::string& title, const std::string& filter) {
    QFileDialog dialog(parent_, q(title), startFolder(), q(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name without an extension is a profile: ".ini" is added (and the overwrite question asks about that name).
    dialog.setDefaultSuffix(QStringLiteral("ini"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? chosen(dialog.selectedFiles().front())
                                                                                   : std::string();
}

std::string DialogWholeUnitPrompts::fileToRead(const std::string& title, const std::string& filter) {
    QFileDialog dialog(parent_, q(title), startFolder(), q(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Limits the choice to one file that exists, so a mistyped name is turned down in the dialog
    // itself.
    dialog.setFileMode(QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? chosen(dialog.selectedFiles().front())
                                                                                   : std::string();
}

std::string differencesTable(const std::vector<std::string>& columns, const std::vector<DifferenceRow>& rows,
                             char separator) {
    auto field = [separator](const std::string& value) {
        // Only comma-separated output is quoted, and only where a field needs it. The value 3, "A"
        // becomes "3, ""A""": wrapped in quotes, its inner ones doubled.
        if (separator != ',' || value.find_first_of(",\"\r\n") == std::string::npos) return value;
        std::string quoted = "\"";
        for (const char c : value) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        return quoted + "\"";
    };
    std::string out;
    auto line = [&](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? std::string(1, separator) : std::string()) + field(fields[i]);
        // CSV lines end in CR LF, as is customary for that format; tab-separated lines end in LF
        // alone.
        out += separator == ',' ? "\r\n" : "\n";
    };
    // The headers go through the same quoting as the rows, so a translated header may hold a
    // comma.
    line(columns);
    for (const DifferenceRow& row : rows) line({row.what, row.fileValue, row.unitValue});
    return out;
}

QWidget* makeDifferencesDialog(QWidget* parent, const std::string& title, const std::string& intro,
                               const std::vector<std::string>& columns, const std::vector<DifferenceRow>& rows,
                               const std::string& close, const std::string& copy, const std::string& saveCsv) {
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(q(title));
    auto* layout = new QVBoxLayout(dialog);
    auto* label = new QLabel(q(intro), dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    // The three columns match the fields of DifferenceRow, so the headers must come in the order
    // what, file value, unit value.
    auto* table = new QTableWidget(static_cast<int>(rows.size()), 3, dialog);
    QStringList headers;
    for (const std::string& column : columns) headers << q(column);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const DifferenceRow& row = rows[static_cast<std::size_t>(r)];
        table->setItem(r, 0, new QTableWidgetItem(q(row.what)));
        table->setItem(r, 1, new QTableWidgetItem(q(row.fileValue)));
        table->setItem(r, 2, new QTableWidgetItem(q(row.unitValue)));
    }
    // Done once the rows are in, since the widths are measured from the cells present; the last
    // column still stretches to the edge.
    table->resizeColumnsToContents();
    table->setAccessibleName(q(title));
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    if (!close.empty()) buttons->button(QDialogButtonBox::Close)->setText(q(close));
    // The table leaves the dialog as text: copied for a spreadsheet, or saved as a CSV file.
    auto* copyButton = buttons->addButton(copy.empty() ? QStringLiteral("&Copy") : q(copy), QDialogButtonBox::ActionRole);
    copyButton->setObjectName(QStringLiteral("copyButton"));
    // Push buttons in a dialog are auto-default, so without this Enter could press the button
    // unasked.
    copyButton->setAutoDefault(false);
    // Columns and rows are captured by value: the arguments are references that may be gone by the
    // time the button is clicked.
    QObject::connect(copyButton, &QPushButton::clicked, dialog, [columns, rows] {
        QApplication::clipboard()->setText(q(differencesTable(columns, rows, '\t')));
    });
    auto* saveButton =
        buttons->addButton(saveCsv.empty() ? QStringLiteral("&Save as CSV...") : q(saveCsv), QDialogButtonBox::ActionRole);
    saveButton->setObjectName(QStringLiteral("saveCsvButton"));
    saveButton->setAutoDefault(false);
    QObject::connect(saveButton, &QPushButton::clicked, dialog, [dialog, title, columns, rows] {
        QFileDialog files(dialog, q(title), QString(), QStringLiteral("CSV (*.csv)"));
        files.setAcceptMode(QFileDialog::AcceptSave);
        files.setDefaultSuffix(QStringLiteral("csv"));
        if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return;
        // QSaveFile writes to a temporary file and replaces the chosen one only in commit(), so a
        // failed save leaves an existing file as it was.
        QSaveFile out(files.selectedFiles().front());
        const std::string text = "\xEF\xBB\xBF" + differencesTable(columns, rows, ',');
        // The three steps run in this order and stop at the first failure, whose reason is then
        // shown.
        if (!out.open(QIODevice::WriteOnly) || out.write(text.data(), static_cast<qint64>(text.size())) < 0 || !out.commit())
            QMessageBox::warning(dialog, q(title), out.errorString());
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->resize(480, 300);
    return dialog;
}

QProgressDialog* makeWholeUnitProgress(QWidget* parent, const QString& title, const QString& cancel,
                                       const QString& label) {
    auto* progress = new QProgressDialog(parent);
    progress->setWindowModality(Qt::WindowModal);
    progress->setWindowTitle(title);
    progress->setCancelButtonText(cancel);
    progress->setLabelText(label);
    // Left on, these two would reset and hide the dialog when the bar reaches its maximum, though
    // the operation may still be finishing; the caller closes it instead.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    // By default Qt holds the dialog back for short operations; 0 lifts that wait.
    progress->setMinimumDuration(0);
    // Equal ends show a busy bar without a percentage until the caller sets a range, as
    // UnitFinderPart::find() does.
    progress->setRange(0, 0);
    return progress;
}

void DialogWholeUnitPrompts::showDifferences(const std::string& title, const std::string& intro,
                                             const std::vector<std::string>& columns,
                                             const std::vector<DifferenceRow>& rows) {
    // exec() runs an event loop in which the parent may be destroyed and take this dialog with it.
    // The QPointer is then null and the delete below does nothing, where a plain pointer would be
    // deleted twice. The cast holds because makeDifferencesDialog() creates a QDialog.
    QPointer<QDialog> dialog = static_cast<QDialog*>(
        makeDifferencesDialog(parent_, title, intro, columns, rows, catalog_.lookup("IDD_WHOLE_CLOSE", kLongText),
                              catalog_.lookup("IDD_WHOLE_COPY", kLongText), catalog_.lookup("IDD_WHOLE_SAVE_CSV", kLongText)));
    dialog->exec();
    delete dialog;
}

}  // namespace liftdesk
