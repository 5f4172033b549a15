#include "tests/support/qt/window_test_support.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include "files/file_locations.h"
#include "window/link_controller.h"
#include "ui/main_window.h"

namespace liftdesk::test {

WorkDir::WorkDir() { EXPECT_TRUE(dir_.ok()); }

void WorkDir::addShippedLanguages(bool withSettings) {
    const QDir res(QStringLiteral(LIFTDESK_RES_DIR));
    QDir(path()).mkpath(QStringLiteral("Language"));
    for (const QString& name : QDir(res.filePath(QStringLiteral("Language"))).entryList({QStringLiteral("*.ini")}))
        QFile::copy(res.filePath(QStringLiteral("Language/") + name), path(QStringLiteral("Language/") + name));
    if (withSettings) QFile::copy(res.filePath(QStringLiteral("setting.ini")), path(QStringLiteral("setting.ini")));
}

void WorkDir::write(const QString& relative, const std::string& text) {
    QDir(path()).mkpath(QFileInfo(path(relative)).path());
    QFile file(path(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

QString WorkDir::path(const QString& relative) const {
    const QString root = QString::fromStdString(dir_.path());
    return relative.isEmpty() ? root : QDir(root).filePath(relative);
}

std::string WorkDir::settingsPath() const { return settingsPathIn(dir_.path()); }
std::string WorkDir::languageDir() const { return languageDirIn(dir_.path()); }

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    return QTest::qWaitFor(condition, static_cast<int>(limit.count()));
}

void settleLink(MainWindow& window) {
    window.link().settle();
    // Outcomes were posted before settle() returned and their wake-up is raised, which the event
    // loop delivers when it gets to it (later on a loaded machine, and on some platforms later
    // than the next round); an outcome may post one more step. Applied, all of them.
    waitFor([&window] {
        QCoreApplication::processEvents();
        return !window.effectsWaiting();
    });
}

void pickLanguage(MainWindow& window, const QString& displayName) {
    QComboBox* languages = window.list(ControlId::LanguageList);
    const int index = languages->findText(displayName);
    ASSERT_GE(index, 0) << displayName.toStdString();
    languages->setCurrentIndex(index);
    emit languages->activated(index);
}

}  // namespace liftdesk::test
