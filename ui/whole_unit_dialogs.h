#pragma once
// The whole-unit prompts a person answers: the window's confirmation box, the system's file dialogs
// and a table of differences, their buttons labelled from the language file.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "i18n/language_catalog.h"
#include "ui/whole_unit_prompts.h"

class QProgressDialog;

namespace liftdesk {

class DialogWholeUnitPrompts : public WholeUnitPrompts {
public:
    DialogWholeUnitPrompts(const LanguageCatalog& catalog, QWidget* parent) : catalog_(catalog), parent_(parent) {}

    bool confirm(const std::string& text) override;
    bool confirmWrite(const std::string& text, const std::string& details) override;
    std::string fileToSave(const std::string& title, const std::string& filter) override;
    std::string fileToRead(const std::string& title, const std::string& filter) override;
    void showDifferences(const std::string& title, const std::string& intro, const std::vector<std::string>& columns,
                         const std::vector<DifferenceRow>& rows) override;

    // Where the file dialogs start: the folder of the last profile, else the Liftdesk folder in the
    // user's documents (made when missing).
    QString startFolder() const;

private:
    std::string chosen(const QString& file);  // remembers its folder; the name as the window takes it

    const LanguageCatalog& catalog_;
    QPointer<QWidget> parent_;
};

// The differences dialog itself, not yet shown (for screenshots and tests); `close` labels its
// button, `copy` and `saveCsv` the buttons that copy the table (tab-separated, for a spreadsheet)
// and save it as a CSV file (UTF-8 with a byte-order mark, which spreadsheets read as such).
QWidget* makeDifferencesDialog(QWidget* parent, const std::string& title, const std::string& intro,
                               const std::vector<std::string>& columns, const std::vector<DifferenceRow>& rows,
                               const std::string& close, const std::string& copy = {}, const std::string& saveCsv = {});

// The table as text: the header row, then a row per difference. `separator` ',' quotes a field
// holding a comma, a quote or a line break (doubling its quotes); '\t' writes the fields as they are.
std::string differencesTable(const std::vector<std::string>& columns, const std::vector<DifferenceRow>& rows,
                             char separator);

// The progress of a whole-unit operation: window-modal (the window repaints, its buttons wait),
// open until closed, with `cancel` as its button; shown at once by its caller.
QProgressDialog* makeWholeUnitProgress(QWidget* parent, const QString& title, const QString& cancel,
                                       const QString& label);

}  // namespace liftdesk
