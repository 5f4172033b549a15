#pragma once
// The main window's language list, a part of its own: the languages the catalogue offers, the one
// in use selected; a pick switches the catalogue at once and has the window relabel itself. While
// the language file of start-up is still being read the list waits (no pick may race that read).

#include <QObject>
#include <QString>

#include <functional>

#include "i18n/language_catalog.h"

class QComboBox;

namespace liftdesk {

class LanguageSwitch : public QObject {
public:
    // `list`: the window's language list; `relabel`: the window applies the texts of the language
    // now selected (its controls, lists, status line and headers).
    LanguageSwitch(LanguageCatalog& catalog, QComboBox* list, std::function<void()> relabel, QObject* parent);

    // Fills the list from the catalogue: the first entry that begins with the remembered name,
    // without regard to case, is selected; none when no file declares the current language.
    void fill();
    // The list's selection changed to `index`: a language other than the one shown is switched to.
    void picked(int index);
    // Start-up goes on while the language file is read: the list waits, and the texts are applied
    // once `ready` says the reading has ended (asked every 50 ms).
    void waitFor(std::function<bool()> ready);
    bool pending() const { return pending_; }

private:
    void relabelAll();

    LanguageCatalog& catalog_;
    QComboBox* list_;
    std::function<void()> relabel_;
    QString shown_;  // what the list displayed before the technician picked
    bool pending_ = false;
};

}  // namespace liftdesk
