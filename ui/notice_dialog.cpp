#include "ui/notice_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "ui/dialog_font.h"
#include "ui/dialog_units.h"
#include "ui/notice_width.h"

namespace liftdesk {

namespace {
// The notice was sized as a whole window of 100 pixels; this is what is left of it under a caption.
constexpr int kClientHeight = 70;
}  // namespace

NoticeDialog::NoticeDialog(const LanguageCatalog& catalog, QWidget* parent)
    : LabelledDialog(parent), catalog_(catalog) {
    setFont(dialogFont(10));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const DialogUnits du(font());
    resize(du.x(183), du.y(46));

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    controls_.add(kOkId, ok_, QStringLiteral("okButton"));
    label_ = new QLabel(this);
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignCenter);
    controls_.add(kTextLabelId, label_, QStringLiteral("noticeText"));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    setText({});
}

void NoticeDialog::setText(const std::string& text) {
    const int width = noticeWidth(displayColumns(text));
    setFixedSize(width, kClientHeight);
    ok_->setGeometry((width - 70) / 2, 40, 70, 20);
    label_->setGeometry(0, 10, width, 20);
    label_->setText(QString::fromStdString(text));
    label_->setAccessibleName(label_->text());
    catalog_.applyTexts(*this, kDialogId);
}

QString NoticeDialog::text() const { return label_->text(); }

}  // namespace liftdesk
