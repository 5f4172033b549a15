/*
 * A modal yes/no question whose size follows its text. The constructor lays out the smallest form
 * with built-in Chinese texts; setText() then applies the catalog, puts in the question and
 * recomputes the geometry, so it belongs before exec(). The buttons only accept or reject, and the
 * caller reads the answer from the dialog's result.
 */
#include "ui/confirm_dialog.h"

#include <QLabel>

#include <algorithm>
#include <QPushButton>
#include <QScreen>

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
    // Without this, OK would take over as the default button once it had the focus, and Enter
    // there would confirm.
    ok->setAutoDefault(false);
    controls_.add(kOkId, ok, QStringLiteral("okButton"));
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), this);
    // A stray Enter answers no: what the question asks erases or overwrites the unit.
    cancel->setDefault(true);
    cancel->setFocus();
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
    // The language's texts first: a key for the text control itself must not replace the question.
    catalog_.applyTexts(*this, kDialogId);
    question_->setText(QString::fromStdString(text));
    question_->setAccessibleName(question_->text());
    // A question that lists what it will do grows to show all of it.
    const DialogUnits du(font());
    // The longest line sets the width, with a little slack so that it does not wrap by rounding.
    // The width is capped at three quarters of the screen; beyond that, word wrap adds height
    // instead.
    int widest = 0;
    for (const QString& line : question_->text().split(QLatin1Char('\n')))
        widest = std::max(widest, question_->fontMetrics().horizontalAdvance(line) + du.x(2));
    if (const QScreen* screen = this->screen()) widest = std::min(widest, screen->availableGeometry().width() * 3 / 4);
    const int width = std::max(du.x(171), widest);
    const int height = std::max(du.y(30), question_->heightForWidth(width));
    question_->setGeometry(du.x(7), du.y(7), width, height);
    setFixedSize(std::max(du.x(185), width + du.x(14)), height + du.y(33));
    // The constructor's spacing is kept as the label grows: at the minimum height of 30 units the
    // buttons sit at 42 and the dialog is 63 high. Horizontally they stay centred as a pair under
    // the label.
    const int buttonsY = height + du.y(12);
    control(kOkId)->move(width / 2 + du.x(7) - du.x(57), buttonsY);
    control(kCancelId)->move(width / 2 + du.x(7) + du.x(7), buttonsY);
}

QString ConfirmDialog::text() const { return question_->text(); }

}  // namespace liftdesk
