#pragma once
// The about box (dialog 100): icon, version, licence, one button; re-labelled when it opens.

#include "ui/labelled_dialog.h"

namespace liftdesk {

class AboutDialog : public LabelledDialog {
public:
    static constexpr int kDialogId = 100;
    static constexpr AboutControl kOkId = AboutControl::OkButton;

    AboutDialog(const LanguageCatalog& catalog, QWidget* parent = nullptr);
};

}  // namespace liftdesk
