// The main window's re-localisation: what a switch of language (ui/language_switch) changes.
#include <QComboBox>
#include <QSignalBlocker>

#include "window/option_lists.h"
#include "session/link_status.h"
#include "ui/main_window.h"

namespace liftdesk {

void MainWindow::relabel() {
    catalog_.applyTexts(*this, kDialogId);
    fillLanguageList();
    relocalise();
    afterRelabel();
    update();
}

void MainWindow::relocalise() {
    if (statusKey(link_->status())) setStatusText(link_->statusText(link_->status()));

    // Result boxes first: they are matched against the entries of the previous language.
    for (const OptionListSpec& spec : kOptionLists) {
        const std::string boxText = controlText(spec.resultBox).toStdString();
        if (boxText.empty()) continue;
        const QComboBox* options = list(spec.listId);
        std::vector<std::string> previous;
        for (int i = 0; i < options->count() && i < spec.entries; ++i)
            previous.push_back(options->itemText(i).toStdString());
        if (auto text = relocalizedResult(boxText, previous, spec, catalog_)) setControlText(spec.resultBox, *text);
    }

    // Every key of the family is tried again on each switch, so a list shrunk by a partial
    // language file grows back with a complete one.
    for (const OptionListSpec& spec : kOptionLists) {
        QComboBox* options = list(spec.listId);
        const int selected = options->currentIndex();
        const QSignalBlocker quiet(options);
        options->clear();
        for (const std::string& text : relocalizedEntries(spec, catalog_))
            options->addItem(QString::fromStdString(text));
        options->setCurrentIndex(selected >= 0 && selected < options->count() ? selected : -1);
    }

    refreshHeaders(extensionMode_.load());
}

}  // namespace liftdesk
