#include "ui/dialog_units.h"

#include <QFontMetrics>
#include <QString>

namespace liftdesk {

namespace {
int mulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    // Round half away from zero, as the platform's MulDiv does.
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}
}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average over both alphabets, halved with rounding, is how dialog templates have always
    // measured a font; a plain averageCharWidth() would size the window differently per font.
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseWidth_ = (alphabet / 26 + 1) / 2;
    baseHeight_ = metrics.height();
}

int DialogUnits::x(int du) const { return mulDiv(du, baseWidth_, 4); }
int DialogUnits::y(int du) const { return mulDiv(du, baseHeight_, 8); }

QRect DialogUnits::rect(int left, int top, int width, int height) const {
    // Convert the edges rather than the size, so neighbouring controls never drift apart by rounding.
    const int l = x(left), t = y(top);
    return QRect(l, t, x(left + width) - l, y(top + height) - t);
}

}  // namespace liftdesk
