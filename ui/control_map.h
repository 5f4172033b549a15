#pragma once
// The controls of a dialog addressed by id, in creation (window) order. Several controls may share
// an id: labels without one of their own are all ControlId::Unnumbered. Each control also gets its
// id's number as the property "controlId" and an object name by meaning, made unique in the dialog
// by a count ("secondsUnit", "secondsUnit2", ...), so tests and tools can find it. Looking a control up by id
// is a hash lookup: answers are applied by id, often.

#include <QList>
#include <QString>
#include <QWidget>

#include <unordered_map>
#include <vector>

#include "window/control_id.h"

namespace liftdesk {

class ControlMap {
public:
    void add(ControlId id, QWidget* control, const QString& name);
    QWidget* find(ControlId id) const;                  // first control with the id; nullptr when none
    QList<QWidget*> findAll(ControlId id) const;        // every control with the id, in window order
    const std::vector<ControlId>& ids() const { return ids_; }  // one entry per control, in window order
    const QList<QWidget*>& controls() const { return controls_; }

    template <typename T>
    T* get(ControlId id) const { return qobject_cast<T*>(find(id)); }

    static ControlId idOf(const QWidget* control);      // None when the control has none

private:
    QList<QWidget*> controls_;
    std::vector<ControlId> ids_;
    std::unordered_map<ControlId, std::vector<QWidget*>> byId_;  // each list in window order
    std::unordered_map<QString, int> nameUses_;
};

}  // namespace liftdesk
