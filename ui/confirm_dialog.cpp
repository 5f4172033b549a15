#include "ui/confirm_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "ui/dialog_font.h"
#include "ui/dialog_units.h"

namespace liftdesk {

ConfirmDialog::ConfirmDialog(const LanguageCatalog& catalog, QWidget* parent)
    : LabelledDialog(parent), catalog_(catalog) {
    setFont(dialogFont(11));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8("提示"));
    const DialogUnits du(font());
    setFixedSize(du.x(185), du.y(63));

    auto* ok = new QPushButton(QString::fromUtf8("确定"), this);
    ok->setGeometry(du.rect(36, 42, 50, 14));
    ok->setDefault(true);
    controls_.add(kOkId, ok, QStringLiteral("okButton"));
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), this);
    cancel->setGeometry(du.rect(100, 42, 50, 14));
    controls_.add(kCancelId, cancel, QStringLiteral("cancelButton"));
    question_ = new QLabel(QString::fromUtf8("是否要删除所有设置过的楼层号或者分机号？"), this);
    question_->setTextFormat(Qt::PlainText);
    question_->setWordWrap(true);
    question_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    question_->setGeometry(du.rect(7, 7, 171, 30));
    controls_.add(kQuestionId, question_, QStringLiteral("questionText"));

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ConfirmDialog::setText(const std::string& text) {
    question_->setText(QString::fromStdString(text));
    question_->setAccessibleName(question_->text());
    catalog_.applyTexts(*this, kDialogId);
}

QString ConfirmDialog::text() const { return question_->text(); }

}  // namespace liftdesk
