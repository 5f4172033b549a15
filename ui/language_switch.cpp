#include "ui/language_switch.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace liftdesk {

LanguageSwitch::LanguageSwitch(LanguageCatalog& catalog, QComboBox* list, std::function<void()> relabel,
                               QObject* parent)
    : QObject(parent), catalog_(catalog), list_(list), relabel_(std::move(relabel)) {
    connect(list_, &QComboBox::activated, this, [this](int index) { picked(index); });
    connect(list_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { shown_ = text; });
}

void LanguageSwitch::fill() {
    std::string currentDisplayName;
    const auto entries = catalog_.languageList(currentDisplayName);

    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const auto& entry : entries) list_->addItem(QString::fromStdString(entry.displayName));
    // The first entry that begins with the remembered name, without regard to case. No remembered
    // name (no file declares the current language): no entry, so the list claims no language.
    int selected = -1;
    const QString remembered = QString::fromStdString(currentDisplayName);
    if (!remembered.isEmpty()) {
        for (int i = 0; i < list_->count() && selected < 0; ++i)
            if (list_->itemText(i).startsWith(remembered, Qt::CaseInsensitive)) selected = i;
    }
    list_->setCurrentIndex(selected);
    if (selected < 0) list_->setEditText(QString());
    shown_ = list_->currentText();
}

void LanguageSwitch::relabelAll() {
    if (relabel_) relabel_();
}

void LanguageSwitch::picked(int index) {
    if (index < 0 || index >= list_->count()) return;
    const QString picked = list_->itemText(index);
    if (picked == shown_) return;
    catalog_.selectLanguage(catalog_.languageForDisplayName(picked.toStdString()));
    relabelAll();
}

void LanguageSwitch::waitFor(std::function<bool()> ready) {
    pending_ = true;
    // No language is picked while one is still being read: the two would race.
    list_->setEnabled(false);
    auto* poll = new QTimer(this);
    poll->setInterval(50);
    connect(poll, &QTimer::timeout, this, [this, poll, ready = std::move(ready)] {
        if (!ready()) return;
        poll->stop();
        poll->deleteLater();
        pending_ = false;
        list_->setEnabled(true);
        relabelAll();
    });
    poll->start();
}

}  // namespace liftdesk
