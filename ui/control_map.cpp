#include "ui/control_map.h"

#include <QVariant>

namespace liftdesk {

namespace {
constexpr const char* kIdProperty = "controlId";
}

void ControlMap::add(ControlId id, QWidget* control, const QString& name) {
    control->setProperty(kIdProperty, keyNumber(id));
    const int uses = ++nameUses_[name];
    control->setObjectName(uses == 1 ? name : name + QString::number(uses));
    controls_.append(control);
    ids_.push_back(id);
    byId_[id].push_back(control);
}

ControlId ControlMap::idOf(const QWidget* control) {
    const QVariant id = control ? control->property(kIdProperty) : QVariant();
    return id.isValid() ? controlOfKeyNumber(id.toInt()) : ControlId::None;
}

QWidget* ControlMap::find(ControlId id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second.front();
}

QList<QWidget*> ControlMap::findAll(ControlId id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? QList<QWidget*>() : QList<QWidget*>(found->second.begin(), found->second.end());
}

}  // namespace liftdesk
