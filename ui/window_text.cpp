/*
 * Reads and replaces a widget's text through the property its class keeps it in. Both functions
 * try the same classes in the same order and fall back to the window title, so a kind added to one
 * belongs in the other too.
 */
#include "ui/window_text.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace liftdesk {

QString windowText(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(control)) return group->title();
    if (auto* box = qobject_cast<const QLineEdit*>(control)) return box->text();
    if (auto* multi = qobject_cast<const QPlainTextEdit*>(control)) return multi->toPlainText();
    if (auto* list = qobject_cast<const QComboBox*>(control)) return list->currentText();
    // Null gets here as well, since qobject_cast passes null through; the result is then an empty
    // string.
    return control ? control->windowTitle() : QString();
}

void setWindowText(QWidget* control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(text);
    } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
        box->setText(text);
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(control)) {
        multi->setPlainText(text);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        // A list without an edit field ends here unchanged and does not fall through to the window
        // title.
        if (list->isEditable()) list->setEditText(text);
    } else if (control) {
        control->setWindowTitle(text);
    }
}

}  // namespace liftdesk
