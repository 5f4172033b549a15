/*
 * Owns at most one installed Qt translator and exchanges it when the locale changes, setting the
 * default QLocale along with it.
 */
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace liftdesk {

QtTranslations::~QtTranslations() {
    // The application may be gone before this object; then there is nothing to remove the
    // translator from.
    if (translator_ && QCoreApplication::instance()) QCoreApplication::removeTranslator(translator_);
    delete translator_;
}

QString QtTranslations::folder() {
    const QString chosen = qEnvironmentVariable("LIFTDESK_QT_TRANSLATIONS");
    return chosen.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : chosen;
}

bool QtTranslations::use(const QString& locale) {
    // A locale whose file did not load is tried again on the next call, since translator_ is still
    // null.
    if (locale == locale_ && (translator_ || locale.isEmpty())) return translator_ != nullptr;
    if (translator_) {
        QCoreApplication::removeTranslator(translator_);
        delete translator_;
        translator_ = nullptr;
    }
    locale_ = locale;
    if (locale.isEmpty() || locale.startsWith(QLatin1String("en"))) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return false;
    }
    QLocale::setDefault(QLocale(locale));
    auto* translator = new QTranslator;
    // On failure locale_ and the default QLocale keep the new locale, though Qt's texts stay
    // English.
    if (!translator->load(QStringLiteral("qtbase_") + locale, folder())) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    translator_ = translator;
    return true;
}

}  // namespace liftdesk
