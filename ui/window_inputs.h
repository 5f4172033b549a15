#pragma once
// What the main window's controls show, as the button plans read it (the selected entry of a
// list, the text of a box). Window thread only.

#include <QComboBox>

#include <string>

#include "ui/main_window.h"
#include "window/button_action.h"

namespace liftdesk {

class WindowInputs : public ActionInputs {
public:
    explicit WindowInputs(const MainWindow& window) : window_(window) {}
    int selection(ControlId list) const override {
        const QComboBox* options = window_.list(list);
        return options ? options->currentIndex() : -1;
    }
    std::string text(ControlId control) const override { return window_.controlText(control).toStdString(); }
    int entryCount(ControlId list) const override {
        const QComboBox* entries = window_.list(list);
        return entries ? entries->count() : 0;
    }

private:
    const MainWindow& window_;
};

}  // namespace liftdesk
