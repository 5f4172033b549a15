#pragma once
// The whole-unit prompts a person answers: a question box, the system's file dialogs and a table
// of differences.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/whole_unit_prompts.h"

class QProgressDialog;

namespace liftdesk {

class DialogWholeUnitPrompts : public WholeUnitPrompts {
public:
    explicit DialogWholeUnitPrompts(QWidget* parent) : parent_(parent) {}

    bool confirm(const std::string& text) override;
    std::string fileToSave(const std::string& title, const std::string& filter) override;
    std::string fileToRead(const std::string& title, const std::string& filter) override;
    void showDifferences(const std::string& title, const std::string& intro, const std::vector<std::string>& columns,
                         const std::vector<DifferenceRow>& rows) override;

private:
    QPointer<QWidget> parent_;
};

// The differences dialog itself, not yet shown (for screenshots and tests).
QWidget* makeDifferencesDialog(QWidget* parent, const std::string& title, const std::string& intro,
                               const std::vector<std::string>& columns, const std::vector<DifferenceRow>& rows);

// The progress of a whole-unit operation: window-modal (the window repaints, its buttons wait),
// open until closed, with `cancel` as its button; shown at once by its caller.
QProgressDialog* makeWholeUnitProgress(QWidget* parent, const QString& title, const QString& cancel,
                                       const QString& label);

}  // namespace liftdesk
