#pragma once
// A dialog whose controls are addressed by id and re-labelled from the language file: the Qt side
// of what applying texts needs.

#include <QDialog>

#include "i18n/language_catalog.h"
#include "ui/control_map.h"

namespace liftdesk {

class LabelledDialog : public QDialog, public LabelledWindow {
public:
    explicit LabelledDialog(QWidget* parent = nullptr);

    void setCaption(const std::string& text) override;
    // By the dialog's own ids (see ControlMap).
    template <typename Id>
    void setControlText(Id id, const std::string& text) {  // every control with that id
        setTexts(controls_.findAll(id), text);
    }

    template <typename Id>
    QWidget* control(Id id) const { return controls_.find(id); }
    template <typename Id>
    QString controlText(Id id) const { return textOf(controls_.find(id)); }
    const ControlMap& controls() const { return controls_; }

protected:
    ControlMap controls_;

private:
    // Applying texts addresses the controls by the numbers of their language keys.
    std::vector<int> childControlIds() const override;
    void setControlText(int number, const std::string& text) override;
    static void setTexts(const QList<QWidget*>& controls, const std::string& text);
    static QString textOf(const QWidget* control);
};

}  // namespace liftdesk
