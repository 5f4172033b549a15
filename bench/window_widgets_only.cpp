// A second reference for start-up: the main window's widgets and nothing else. The same controls,
// of the same classes, in the same places, font and page size, in a scroll area as the window
// has them, with Latin texts of about the same length (Chinese glyphs touch far more of the
// font file), shown, then the program ends. No link, no language files, no texts, no actions: what
// any window with these controls costs in Qt Widgets, so that the benchmark can tell the cost of
// the widgets from the cost of our own start-up work.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/dialog_font.h"
#include "ui/dialog_units.h"
#include "ui/group_frame.h"
#include "ui/main_layout.h"

using namespace liftdesk;

namespace {
QWidget* makeControl(const ControlSpec& spec, QWidget* page) {
    // Latin text of about the length the window shows in English.
    const QString text = QString::fromLatin1(mainWindowControlName(spec.id));
    switch (spec.kind) {
    case ControlKind::Group: return new GroupFrame(text, page);
    case ControlKind::Label:
    case ControlKind::CentredLabel: return new QLabel(text, page);
    case ControlKind::Box: return new QLineEdit(text, page);
    case ControlKind::MultiLineBox: return new QPlainTextEdit(text, page);
    case ControlKind::List:
    case ControlKind::EditableList: {
        auto* list = new QComboBox(page);
        list->setEditable(spec.kind == ControlKind::EditableList);
        // As many entries as the list starts with, in Latin text like the window's English ones.
        for (int i = 0; i < initialListEntries(spec.id).size(); ++i) list->addItem(QStringLiteral("entry %1").arg(i));
        return list;
    }
    case ControlKind::Button: return new QPushButton(text, page);
    }
    return nullptr;
}
}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(dialogFont(8));
    QWidget window;
    const DialogUnits du(window.font());
    auto* page = new QWidget;
    page->setFixedSize(du.x(kMainDialogWidth), du.y(kMainDialogHeight));
    auto* scroll = new QScrollArea(&window);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    for (const ControlSpec& spec : mainWindowControls()) {
        QWidget* control = makeControl(spec, page);
        control->setGeometry(du.rect(spec.x, spec.y, spec.width, spec.height));
        if (isMonitorControl(spec.id)) control->setVisible(false);
    }
    // Sized as the window fits itself to the screen: at most the screen's free area.
    window.resize(page->size().boundedTo(window.screen()->availableGeometry().size()));
    window.show();
    QApplication::processEvents();
    return window.isVisible() ? 0 : 1;
}
