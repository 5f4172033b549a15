#pragma once
// The controls of a dialog addressed by id, in creation (window) order. Several controls may share
// an id: labels without one of their own all carry -1. Each control also gets its id as the
// property "controlId" and the object name "id<id>", so tests and tools can find it. Looking a
// control up by id is a hash lookup: answers are applied by id, often.

#include <QList>
#include <QWidget>

#include <unordered_map>
#include <vector>

namespace liftdesk {

class ControlMap {
public:
    static constexpr int kStaticId = -1;

    void add(int id, QWidget* control);
    QWidget* find(int id) const;                  // first control with the id; nullptr when none
    QList<QWidget*> findAll(int id) const;        // every control with the id, in window order
    const std::vector<int>& ids() const { return ids_; }  // one entry per control, in window order
    const QList<QWidget*>& controls() const { return controls_; }

    template <typename T>
    T* get(int id) const { return qobject_cast<T*>(find(id)); }

    static int idOf(const QWidget* control);      // 0 when the control has none

private:
    QList<QWidget*> controls_;
    std::vector<int> ids_;
    std::unordered_map<int, std::vector<QWidget*>> byId_;  // each list in window order
};

}  // namespace liftdesk
