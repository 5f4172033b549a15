#include "ui/control_map.h"

#include <QVariant>

namespace liftdesk {

namespace {
constexpr const char* kIdProperty = "controlId";
}

void ControlMap::add(int id, QWidget* control) {
    control->setProperty(kIdProperty, id);
    control->setObjectName(QStringLiteral("id%1").arg(id));
    controls_.append(control);
}

int ControlMap::idOf(const QWidget* control) {
    const QVariant id = control ? control->property(kIdProperty) : QVariant();
    return id.isValid() ? id.toInt() : 0;
}

QWidget* ControlMap::find(int id) const {
    for (QWidget* control : controls_)
        if (idOf(control) == id) return control;
    return nullptr;
}

QList<QWidget*> ControlMap::findAll(int id) const {
    QList<QWidget*> found;
    for (QWidget* control : controls_)
        if (idOf(control) == id) found.append(control);
    return found;
}

std::vector<int> ControlMap::ids() const {
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(controls_.size()));
    for (const QWidget* control : controls_) out.push_back(idOf(control));
    return out;
}

}  // namespace liftdesk
