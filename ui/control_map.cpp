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
    ids_.push_back(id);
    byId_[id].push_back(control);
}

int ControlMap::idOf(const QWidget* control) {
    const QVariant id = control ? control->property(kIdProperty) : QVariant();
    return id.isValid() ? id.toInt() : 0;
}

QWidget* ControlMap::find(int id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second.front();
}

QList<QWidget*> ControlMap::findAll(int id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? QList<QWidget*>() : QList<QWidget*>(found->second.begin(), found->second.end());
}

}  // namespace liftdesk
