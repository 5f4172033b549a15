#pragma once
// Qt's own translations of its standard dialogs (file dialog, overwrite question, message-box
// buttons): qtbase_<locale>.qm from Qt's translations folder, for the locale the current language
// file names ("IDD_QT_LOCALE", e.g. zh_CN). Replaced on every language switch; without the file
// (or the key) Qt's built-in English stays. The window's thread only.

#include <QString>

class QTranslator;

namespace liftdesk {

class QtTranslations {
public:
    QtTranslations() = default;
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Installs the translations for `locale` ("" or "en": none). True when a file was loaded.
    bool use(const QString& locale);
    const QString& locale() const { return locale_; }

    // Where Qt's translations are looked for: $LIFTDESK_QT_TRANSLATIONS when set, else Qt's own folder.
    static QString folder();

private:
    QTranslator* translator_ = nullptr;
    QString locale_;
};

}  // namespace liftdesk
