#pragma once
// The question of Delete all and Set all (dialog 134): OK confirms; Cancel (the default button),
// Enter, Escape and the close box do not.

#include <string>

#include "ui/labelled_dialog.h"

class QLabel;

namespace liftdesk {

class ConfirmDialog : public LabelledDialog {
public:
    static constexpr int kDialogId = 134;
    static constexpr QuestionControl kQuestionId = QuestionControl::Text;
    static constexpr QuestionControl kOkId = QuestionControl::OkButton;
    static constexpr QuestionControl kCancelId = QuestionControl::CancelButton;

    ConfirmDialog(const LanguageCatalog& catalog, QWidget* parent = nullptr);

    void setText(const std::string& text);  // shows the question, then applies the language's texts
    QString text() const;

private:
    const LanguageCatalog& catalog_;
    QLabel* question_;
};

}  // namespace liftdesk
