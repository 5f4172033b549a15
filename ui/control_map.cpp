/*
 * Registers a dialog's controls under their key numbers and answers lookups from a hash map. The
 * lists of controls, ids and numbers grow together, so one index means the same control in all
 * three.
 */
#include "ui/control_map.h"

#include <QVariant>

namespace liftdesk {

namespace {
constexpr const char* kIdProperty = "controlId";
}

void ControlMap::addNumbered(int number, QWidget* control, const QString& name) {
    control->setProperty(kIdProperty, number);
    const int uses = ++nameUses_[name];
    control->setObjectName(uses == 1 ? name : name + QString::number(uses));
    controls_.append(control);
    ids_.push_back(controlOfKeyNumber(number));
    numbers_.push_back(number);
    byNumber_[number].push_back(control);
}

ControlId ControlMap::idOf(const QWidget* control) {
    const QVariant id = control ? control->property(kIdProperty) : QVariant();
    return id.isValid() ? controlOfKeyNumber(id.toInt()) : ControlId::None;
}

// front() needs no check for emptiness: a number enters the map only together with its first
// control. That control, the earliest added, is the one returned.
QWidget* ControlMap::findNumbered(int number) const {
    const auto found = byNumber_.find(number);
    return found == byNumber_.end() ? nullptr : found->second.front();
}

QList<QWidget*> ControlMap::findAllNumbered(int number) const {
    const auto found = byNumber_.find(number);
    return found == byNumber_.end() ? QList<QWidget*>() : QList<QWidget*>(found->second.begin(), found->second.end());
}

}  // namespace liftdesk
