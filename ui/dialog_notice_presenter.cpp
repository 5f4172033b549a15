#include "ui/dialog_notice_presenter.h"

#include "ui/about_dlg.h"
#include "ui/confirm_dlg.h"
#include "ui/notice_dlg.h"

namespace liftdesk {

void DialogNoticePresenter::showNotice(const std::string& text) {
    CNoticeDlg dialog(catalog_, parent_);
    dialog.setText(text);
    dialog.exec();
}

bool DialogNoticePresenter::askDeleteAll(const std::string& text) {
    CConfirmDlg dialog(catalog_, parent_);
    dialog.setText(text);
    return dialog.exec() == QDialog::Accepted;
}

void DialogNoticePresenter::showAbout() {
    CAboutDlg dialog(catalog_, parent_);
    dialog.exec();
}

}  // namespace liftdesk
