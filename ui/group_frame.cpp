/*
 * Paints the group box by hand from back to front: the filled frame, then a strip of window
 * background that interrupts its top edge, then the title on that strip.
 */
#include "ui/group_frame.h"

#include <QPainter>
#include <QStyle>

namespace liftdesk {

void GroupFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int titleHeight = metrics.height();

    // Drawn here rather than by the style, which would move the frame below the title line.
    const QRectF frame = QRectF(rect()).adjusted(0.5, titleHeight / 2 + 0.5, -0.5, -0.5);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Window).darker(103));
    painter.drawRoundedRect(frame, 2.5, 2.5);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QString text = title();
    // Without a title the frame keeps its place half a title line down; only the gap is left out.
    if (text.isEmpty()) return;
    const int indent = metrics.averageCharWidth();
    // Capped so a long title keeps one indent free at each side: 200 wide with indent 6 allows
    // 188.
    const int width = std::min(metrics.horizontalAdvance(text) + indent, this->width() - 2 * indent);
    const QRect titleRect(indent, 0, width, titleHeight);
    painter.fillRect(titleRect, palette().brush(QPalette::Window));
    style()->drawItemText(&painter, titleRect.adjusted(indent / 2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          palette(), isEnabled(), text, QPalette::WindowText);
}

}  // namespace liftdesk
