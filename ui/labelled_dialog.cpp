/*
 * Puts language texts onto a dialog's controls: key numbers are mapped to controls, UTF-8 strings
 * become Qt strings, and one shared path sets the text whichever kind of id was used.
 */
#include "ui/labelled_dialog.h"

#include "ui/window_text.h"

namespace liftdesk {

LabelledDialog::LabelledDialog(QWidget* parent) : QDialog(parent) {}

void LabelledDialog::setCaption(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

std::vector<int> LabelledDialog::childControlIds() const {
    return controls_.numbers();
}

// Several controls may answer to one key number; each gets the text.
void LabelledDialog::setControlText(int number, const std::string& text) { setTexts(controls_.findAll(controlOfKeyNumber(number)), text); }

void LabelledDialog::setTexts(const QList<QWidget*>& controls, const std::string& text) {
    const QString value = QString::fromStdString(text);
    for (QWidget* control : controls) setWindowText(control, value);
}

QString LabelledDialog::textOf(const QWidget* control) { return windowText(control); }

}  // namespace liftdesk
