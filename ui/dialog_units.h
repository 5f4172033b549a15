#pragma once
// Dialog units, as dialog templates measure controls: a horizontal unit is a quarter of the
// font's average character width, a vertical unit an eighth of its height. Converting through the
// window's own font keeps every control in proportion to the text it holds.

#include <QFont>
#include <QRect>

namespace liftdesk {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    DialogUnits(int baseWidth, int baseHeight) : baseWidth_(baseWidth), baseHeight_(baseHeight) {}

    int x(int du) const;  // rounded like MulDiv(du, baseWidth, 4)
    int y(int du) const;  // rounded like MulDiv(du, baseHeight, 8)
    QRect rect(int left, int top, int width, int height) const;

    int baseWidth() const { return baseWidth_; }    // average character width in pixels
    int baseHeight() const { return baseHeight_; }  // character height in pixels

private:
    int baseWidth_;
    int baseHeight_;
};

}  // namespace liftdesk
