/*
 * Builds a font from a list of families in order of preference; the sans-serif hint guides Qt's
 * choice when none of them is installed.
 */
#include "ui/dialog_font.h"

#include <QStringList>

namespace liftdesk {

QFont dialogFont(int pointSize) {
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Source Han Sans SC"), QStringLiteral("Microsoft YaHei"),
                      QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    return font;
}

}  // namespace liftdesk
