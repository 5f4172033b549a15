#include "ui/whole_unit_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QProgressDialog>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/confirm_dialog.h"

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

std::string DialogWholeUnitPrompts::fileToSave(const std::string& title, const std::string& filter) {
    return QFileDialog::getSaveFileName(parent_, q(title), QString(), q(filter)).toStdString();
}

std::string DialogWholeUnitPrompts::fileToRead(const std::string& title, const std::string& filter) {
    return QFileDialog::getOpenFileName(parent_, q(title), QString(), q(filter)).toStdString();
}

QWidget* makeDifferencesDialog(QWidget* parent, const std::string& title, const std::string& intro,
                               const std::vector<std::string>& columns, const std::vector<DifferenceRow>& rows,
                               const std::string& close) {
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(q(title));
    auto* layout = new QVBoxLayout(dialog);
    auto* label = new QLabel(q(intro), dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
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
    table->resizeColumnsToContents();
    table->setAccessibleName(q(title));
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    if (!close.empty()) buttons->button(QDialogButtonBox::Close)->setText(q(close));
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
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->setRange(0, 0);
    return progress;
}

void DialogWholeUnitPrompts::showDifferences(const std::string& title, const std::string& intro,
                                             const std::vector<std::string>& columns,
                                             const std::vector<DifferenceRow>& rows) {
    QPointer<QDialog> dialog = static_cast<QDialog*>(
        makeDifferencesDialog(parent_, title, intro, columns, rows, catalog_.lookup("IDD_WHOLE_CLOSE", kLongText)));
    dialog->exec();
    delete dialog;
}

}  // namespace liftdesk
