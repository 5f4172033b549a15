// What a reviewer would check by eye, in each shipped language: no label cut off, no controls on
// top of each other, every control inside its group.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "tests/support/shipped_languages.h"
#include "tests/ui/main_window_fixture.h"

namespace liftdesk::test {
namespace {

// Measures the shown main window once for each shipped language, comparing text widths from each
// control's own font with the control's size, and control rectangles with each other. SetUp opens
// the window in the language given as the test parameter and waits until it is on screen before
// anything is measured. Both tests work on visibleControls(), which leaves out hidden controls
// such as the monitor.
class Layout : public MainWindowTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        dir.addShippedLanguages();
        open(GetParam());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QList<QWidget*> visibleControls() const {
        QList<QWidget*> out;
        for (QWidget* w : window->controls().controls())
            if (!w->isHidden()) out.append(w);
        return out;
    }
};

// A text as drawn: a mnemonic's marker takes no room ("&&" draws one "&").
QString drawn(QString text) {
    // The order matters: "&&" is parked as \x01 so that removing single markers can't touch it. "A
    // && &B" becomes "A \x01 &B", then "A \x01 B", then "A & B".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
}

TEST_P(Layout, EveryLabelButtonAndTitleFitsItsControl) {
    for (QWidget* w : visibleControls()) {
        const ControlId id = ControlMap::idOf(w);
        const QFontMetrics m = w->fontMetrics();
        SCOPED_TRACE(testing::PrintToString(id) + " \"" + window->controlText(id).toStdString() + "\"");
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // A wrapped label may be wider than its box as one line, so what counts is the height
            // it needs at its present width.
            if (label->wordWrap())
                EXPECT_LE(label->heightForWidth(label->width()), label->height());
            else
                EXPECT_LE(m.horizontalAdvance(drawn(label->text())), label->width());
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            // The frame takes room on the left and on the right, hence twice its width.
            const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
            EXPECT_LE(m.horizontalAdvance(drawn(button->text())) + 2 * frame, button->width());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            EXPECT_LE(m.horizontalAdvance(group->title()) + 2 * m.averageCharWidth(), group->width());
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            // Room for the drop-down arrow is estimated as a scroll bar's width plus 8 pixels.
            // Each entry is measured, not just the selected one, since a user may choose any of
            // them.
            const int arrow = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w) + 8;
            for (int i = 0; i < list->count(); ++i)
                EXPECT_LE(m.horizontalAdvance(list->itemText(i)) + arrow, list->width())
                    << list->itemText(i).toStdString();
        }
    }
}

TEST_P(Layout, NoTwoControlsOverlapAndEachLiesInsideAGroup) {
    QList<QWidget*> groups, others;
    for (QWidget* w : visibleControls()) (qobject_cast<QGroupBox*>(w) ? groups : others).append(w);
    for (int i = 0; i < others.size(); ++i) {
        const QRect a = others[i]->geometry();
        // Starting at i + 1 compares each pair once and no control with itself.
        for (int j = i + 1; j < others.size(); ++j)
            EXPECT_FALSE(a.intersects(others[j]->geometry()))
                << ControlMap::idOf(others[i]) << " overlaps " << ControlMap::idOf(others[j]);
        // The group's top edge is lowered by half its font height, to keep controls off the title.
        // With a font 16 pixels high, a control must start at least 8 pixels below the group's
        // top.
        const bool inside = std::any_of(groups.begin(), groups.end(), [&](QWidget* g) {
            return g->geometry().adjusted(0, g->fontMetrics().height() / 2, 0, 0).contains(a);
        });
        EXPECT_TRUE(inside) << ControlMap::idOf(others[i]) << " is outside every group";
    }
    // Groups meet only where one holds the other's neighbours: the settings groups never overlap.
    for (int i = 0; i < groups.size(); ++i)
        for (int j = i + 1; j < groups.size(); ++j)
            EXPECT_FALSE(groups[i]->geometry().intersects(groups[j]->geometry()))
                << ControlMap::idOf(groups[i]) << " overlaps " << ControlMap::idOf(groups[j]);
}

// Runs both tests once per entry of shippedLanguages(), so a language added there is measured
// without a change here.
INSTANTIATE_TEST_SUITE_P(ShippedLanguages, Layout, ::testing::ValuesIn(shippedLanguages()));

}  // namespace
}  // namespace liftdesk::test
