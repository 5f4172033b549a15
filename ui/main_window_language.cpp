// The main window's language list, live switch and re-localisation.
#include <QComboBox>
#include <QSignalBlocker>
#include <QTimer>

#include "window/option_lists.h"
#include "session/link_status.h"
#include "ui/main_window.h"

namespace liftdesk {

void MainWindow::fillLanguageList() {
    QComboBox* languages = list(ControlId::LanguageList);
    std::string currentDisplayName;
    const auto entries = catalog_.languageList(currentDisplayName);

    const QSignalBlocker quiet(languages);
    languages->clear();
    for (const auto& entry : entries) languages->addItem(QString::fromStdString(entry.displayName));
    // The first entry that begins with the remembered name, without regard to case. No remembered
    // name (no file declares the current language): no entry, so the list claims no language.
    int selected = -1;
    const QString remembered = QString::fromStdString(currentDisplayName);
    if (!remembered.isEmpty()) {
        for (int i = 0; i < languages->count() && selected < 0; ++i)
            if (languages->itemText(i).startsWith(remembered, Qt::CaseInsensitive)) selected = i;
    }
    languages->setCurrentIndex(selected);
    if (selected < 0) languages->setEditText(QString());
    languageShown_ = languages->currentText();
}

void MainWindow::languagePicked(int index) {
    QComboBox* languages = list(ControlId::LanguageList);
    if (index < 0 || index >= languages->count()) return;
    const QString picked = languages->itemText(index);
    if (picked == languageShown_) return;

    catalog_.selectLanguage(catalog_.languageForDisplayName(picked.toStdString()));
    catalog_.applyTexts(*this, kDialogId);
    fillLanguageList();
    relocalise();
    afterRelabel();
    update();
}

void MainWindow::waitForLanguage(std::function<bool()> ready) {
    languagePending_ = true;
    // No language is picked while one is still being read: the two would race.
    list(ControlId::LanguageList)->setEnabled(false);
    auto* poll = new QTimer(this);
    poll->setInterval(50);
    connect(poll, &QTimer::timeout, this, [this, poll, ready = std::move(ready)] {
        if (!ready()) return;
        poll->stop();
        poll->deleteLater();
        languagePending_ = false;
        list(ControlId::LanguageList)->setEnabled(true);
        catalog_.applyTexts(*this, kDialogId);
        fillLanguageList();
        relocalise();
        afterRelabel();
        update();
    });
    poll->start();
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
