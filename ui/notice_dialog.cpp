#include "ui/notice_dialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <string_view>

#include "base/shown_name.h"
#include "ui/dialog_font.h"
#include "ui/dialog_units.h"
#include "ui/notice_width.h"

namespace liftdesk {

namespace {
// The notice was sized as a whole window of 100 pixels; this is what is left of it under a caption.
constexpr int kClientHeight = 70;
constexpr int kLineBoxHeight = 20;  // the text's box, for one line
// Room kept between a notice and the edges of a screen it would not fit on.
constexpr int kScreenMargin = 40;

// Display columns of the longest line: a notice of several lines is as wide as that line needs.
int widestLineColumns(const std::string& text) {
    int widest = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
        widest = std::max(widest, displayColumns(line));
        if (end == std::string::npos) return widest;
        start = end + 1;
    }
}
// A notice shows every character it is given: each of its lines as every program shows a name
// (base/shown_name.h), so a control character (a NUL from a UTF-16 file, an escape) is written as
// \xNN instead of cutting the text short or moving the cursor, and bytes that are not UTF-8 are
// named rather than lost.
std::string visibleText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        out += shownName(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        out += '\n';
        start = end + 1;
    }
}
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
    label_->setWordWrap(true);
    controls_.add(kTextLabelId, label_, QStringLiteral("noticeText"));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    setText({});
}

void NoticeDialog::setText(const std::string& given) {
    const std::string text = visibleText(given);
    const QString shown = QString::fromStdString(text);
    int width = noticeWidth(widestLineColumns(text));
    if (const QScreen* screen = this->screen())
        width = std::min(width, screen->availableGeometry().width() - kScreenMargin);
    // A one-line notice keeps its one-line box. Several lines, or a line wider than the notice
    // (which then wraps), make the box and the notice taller, so that no line is cut off.
    const int needed = QFontMetrics(font())
                           .boundingRect(QRect(0, 0, width, 1 << 16), Qt::AlignCenter | Qt::TextWordWrap, shown)
                           .height();
    const int extra = std::max(0, needed - kLineBoxHeight);
    setFixedSize(width, kClientHeight + extra);
    ok_->setGeometry((width - 70) / 2, 40 + extra, 70, 20);
    label_->setGeometry(0, 10, width, kLineBoxHeight + extra);
    // The language's texts first: a key for the text control itself must not replace the message.
    catalog_.applyTexts(*this, kDialogId);
    label_->setText(shown);
    label_->setAccessibleName(label_->text());
}

QString NoticeDialog::text() const { return label_->text(); }

}  // namespace liftdesk
