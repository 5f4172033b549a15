// Dialog units scale with the font the way dialog templates have always measured them.
#include <QFontMetrics>

#include <gtest/gtest.h>

#include "ui/dialog_font.h"
#include "ui/dialog_units.h"

namespace liftdesk::test {
namespace {

TEST(DialogUnits, ConvertWithRoundingFromTheBaseUnits) {
    const DialogUnits du(6, 13);  // a classic 8-point dialog font
    EXPECT_EQ(du.x(549), 824);    // 549 * 6 / 4 = 823.5
    EXPECT_EQ(du.y(366), 595);    // 366 * 13 / 8 = 594.75
    EXPECT_EQ(du.x(4), 6);
    EXPECT_EQ(du.y(8), 13);
    EXPECT_EQ(du.x(0), 0);
    EXPECT_EQ(du.x(1), 2);  // 1.5 rounds up
    EXPECT_EQ(du.x(-1), -2);
}

TEST(DialogUnits, RectanglesShareTheirEdgesWithTheirNeighbours) {
    const DialogUnits du(7, 13);
    const QRect left = du.rect(117, 67, 25, 12);
    const QRect right = du.rect(142, 67, 25, 12);
    EXPECT_EQ(left.right() + 1, right.left());
    EXPECT_EQ(left.left(), du.x(117));
    EXPECT_EQ(left.bottom() + 1, du.y(79));
}

TEST(DialogUnits, ComeFromTheFontsAlphabetWidthAndHeight) {
    const QFont font = dialogFont(8);
    const DialogUnits du(font);
    const QFontMetrics metrics(font);
    EXPECT_EQ(du.baseHeight(), metrics.height());
    const int alphabet = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(du.baseWidth(), (alphabet / 26 + 1) / 2);
    EXPECT_GT(du.baseWidth(), 0);
    // A larger font gives a larger window.
    EXPECT_GT(DialogUnits(dialogFont(12)).x(549), du.x(549));
}

}  // namespace
}  // namespace liftdesk::test
