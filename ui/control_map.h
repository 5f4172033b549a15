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

// Controls are added and looked up by a dialog's own ids (ControlId for the main window,
// NoticeControl, QuestionControl, AboutControl for the small dialogs); the map keys them by the
// number of their language key, which is unique within one dialog.
class ControlMap {
public:
    template <typename Id>
    void add(Id id, QWidget* control, const QString& name) { addNumbered(keyNumber(id), control, name); }
    template <typename Id>
    QWidget* find(Id id) const { return findNumbered(keyNumber(id)); }  // first with the id; nullptr when none
    template <typename Id>
    QList<QWidget*> findAll(Id id) const { return findAllNumbered(keyNumber(id)); }  // in window order
    template <typename T, typename Id>
    T* get(Id id) const { return qobject_cast<T*>(find(id)); }
    // One entry per control, in window order: the main window's ids; numbers() for any dialog.
    const std::vector<ControlId>& ids() const { return ids_; }
    const std::vector<int>& numbers() const { return numbers_; }
    const QList<QWidget*>& controls() const { return controls_; }
    static ControlId idOf(const QWidget* control);      // None when the control has none

private:
    void addNumbered(int number, QWidget* control, const QString& name);
    QWidget* findNumbered(int number) const;
    QList<QWidget*> findAllNumbered(int number) const;

    QList<QWidget*> controls_;
    std::vector<ControlId> ids_;
    std::vector<int> numbers_;
    std::unordered_map<int, std::vector<QWidget*>> byNumber_;  // each list in window order
    std::unordered_map<QString, int> nameUses_;
};

}  // namespace liftdesk
