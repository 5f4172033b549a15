#pragma once
// The presenter a person answers: each question and about box is its own modal dialog; at most one
// notice is open. A notice that arrives while one is shown replaces its text and is counted in it
// ("and 12 more"), never opened inside it, so a flood of notices costs one dialog.

#include <QPointer>
#include <QWidget>

#include "i18n/language_catalog.h"
#include "ui/notice_presenter.h"

namespace liftdesk {

class NoticeDialog;

class DialogNoticePresenter : public NoticePresenter {
public:
    DialogNoticePresenter(const LanguageCatalog& catalog, QWidget* parent)
        : catalog_(catalog), parent_(parent) {}

    void showNotice(const std::string& text) override;
    bool askDeleteAll(const std::string& text) override;
    void showAbout() override;

    // The notice shown now, or null.
    NoticeDialog* openNotice() const { return open_; }

private:
    std::string withCount(const std::string& text) const;

    const LanguageCatalog& catalog_;
    QPointer<QWidget> parent_;
    NoticeDialog* open_ = nullptr;
    int more_ = 0;  // notices that arrived while open_ was shown
};

}  // namespace liftdesk
