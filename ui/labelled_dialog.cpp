#include "ui/labelled_dialog.h"

#include "ui/window_text.h"

namespace liftdesk {

LabelledDialog::LabelledDialog(QWidget* parent) : QDialog(parent) {}

void LabelledDialog::setCaption(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

std::vector<int> LabelledDialog::childControlIds() const { return controls_.ids(); }

void LabelledDialog::setControlText(int id, const std::string& text) {
    const QString value = QString::fromStdString(text);
    for (QWidget* control : controls_.findAll(id)) setWindowText(control, value);
}

QString LabelledDialog::controlText(int id) const { return windowText(controls_.find(id)); }

}  // namespace liftdesk
