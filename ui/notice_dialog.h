#pragma once
// The notice (dialog 130): as wide as its longest line needs (at most the screen's width) and as
// tall as its lines need, re-labelled when it opens.

#include <string>

#include "ui/labelled_dialog.h"

class QLabel;
class QPushButton;

namespace liftdesk {

class NoticeDialog : public LabelledDialog {
public:
    static constexpr int kDialogId = 130;
    static constexpr NoticeControl kTextLabelId = NoticeControl::Text;
    static constexpr NoticeControl kOkId = NoticeControl::OkButton;

    NoticeDialog(const LanguageCatalog& catalog, QWidget* parent = nullptr);

    // Sizes the dialog to the text, shows the text and applies the language's texts.
    void setText(const std::string& text);
    QString text() const;

private:
    const LanguageCatalog& catalog_;
    QLabel* label_;
    QPushButton* ok_;
};

}  // namespace liftdesk
