/*
 * Shows each message in a dialog on the stack and blocks in exec() until it is closed. Events
 * still run meanwhile, so showNotice() can be entered again; open_ tells that case apart and more_
 * counts it.
 */
#include "ui/dialog_notice_presenter.h"

#include "i18n/placeholder_text.h"
#include "ui/about_dialog.h"
#include "ui/confirm_dialog.h"
#include "ui/notice_dialog.h"

namespace liftdesk {

std::string DialogNoticePresenter::withCount(const std::string& text) const {
    if (more_ == 0) return text;
    std::string count = catalog_.lookup("IDD_NOTICE_MORE", kLongText);
    if (count.empty()) count = "(and {count} more)";
    return text + "\n" + filledPlaceholders(count, {{"{count}", std::to_string(more_)}});
}

void DialogNoticePresenter::showNotice(const std::string& text) {
    if (open_) {
        // Called from inside the open notice's modal loop: it shows the newest text instead.
        ++more_;
        open_->setText(withCount(text));
        return;
    }
    NoticeDialog dialog(catalog_, parent_);
    // The pointer is to a local, so it must be cleared once exec() returns. A second notice during
    // exec() makes more_ 1 and adds a count line.
    open_ = &dialog;
    more_ = 0;
    dialog.setText(text);
    dialog.exec();
    open_ = nullptr;
    more_ = 0;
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
