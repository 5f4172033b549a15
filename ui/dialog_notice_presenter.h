#pragma once
// The presenter a person answers: each notice, question and about box is its own modal dialog, so
// a notice that arrives while another is open opens beside it instead of reusing it.

#include <QPointer>
#include <QWidget>

#include "i18n/language_catalog.h"
#include "ui/notice_presenter.h"

namespace liftdesk {

class DialogNoticePresenter : public NoticePresenter {
public:
    DialogNoticePresenter(const LanguageCatalog& catalog, QWidget* parent)
        : catalog_(catalog), parent_(parent) {}

    void showNotice(const std::string& text) override;
    bool askDeleteAll(const std::string& text) override;
    void showAbout() override;

private:
    const LanguageCatalog& catalog_;
    QPointer<QWidget> parent_;
};

}  // namespace liftdesk
