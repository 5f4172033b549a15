#pragma once
// The delete-all question (dialog 134): OK confirms; Cancel, Escape and the close box do not.

#include <string>

#include "ui/labelled_dialog.h"

class QLabel;

namespace liftdesk {

class ConfirmDialog : public LabelledDialog {
public:
    static constexpr int kDialogId = 134;
    static constexpr int kQuestionId = 1166;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;

    ConfirmDialog(const LanguageCatalog& catalog, QWidget* parent = nullptr);

    void setText(const std::string& text);  // shows the question, then applies the language's texts
    QString text() const;

private:
    const LanguageCatalog& catalog_;
    QLabel* question_;
};

}  // namespace liftdesk
