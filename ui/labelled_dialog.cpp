#include "ui/labelled_dialog.h"

#include "ui/window_text.h"

namespace liftdesk {

LabelledDialog::LabelledDialog(QWidget* parent) : QDialog(parent) {}

void LabelledDialog::setCaption(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

std::vector<int> LabelledDialog::childControlIds() const {
    std::vector<int> numbers;
    numbers.reserve(controls_.ids().size());
    for (ControlId id : controls_.ids()) numbers.push_back(keyNumber(id));
    return numbers;
}

void LabelledDialog::setControlText(int number, const std::string& text) {
    setControlText(controlOfKeyNumber(number), text);
}

void LabelledDialog::setControlText(ControlId id, const std::string& text) {
    const QString value = QString::fromStdString(text);
    for (QWidget* control : controls_.findAll(id)) setWindowText(control, value);
}

QString LabelledDialog::controlText(ControlId id) const { return windowText(controls_.find(id)); }

}  // namespace liftdesk
