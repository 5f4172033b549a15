#include "ui/dialog_notice_presenter.h"

#include "ui/about_dialog.h"
#include "ui/confirm_dialog.h"
#include "ui/notice_dialog.h"

namespace liftdesk {

void DialogNoticePresenter::showNotice(const std::string& text) {
    NoticeDialog dialog(catalog_, parent_);
    dialog.setText(text);
    dialog.exec();
}

bool DialogNoticePresenter::askDeleteAll(const std::string& text) {
    ConfirmDialog dialog(catalog_, parent_);
    dialog.setText(text);
    return dialog.exec() == QDialog::Accepted;
}

void DialogNoticePresenter::showAbout() {
    AboutDialog dialog(catalog_, parent_);
    dialog.exec();
}

}  // namespace liftdesk
