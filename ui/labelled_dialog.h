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
    std::vector<int> childControlIds() const override;
    void setControlText(int id, const std::string& text) override;  // every control with that id

    QWidget* control(int id) const { return controls_.find(id); }
    QString controlText(int id) const;
    const ControlMap& controls() const { return controls_; }

protected:
    ControlMap controls_;
};

}  // namespace liftdesk
