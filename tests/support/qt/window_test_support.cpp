/*
 * Lays out a test's folder and drives the window through Qt's event loop. WorkDir resolves
 * relative names against its scratch folder, and both the copying and the writing go through that
 * same path(). The free functions wait on a condition, settle the link within kPatience and pick a
 * language.
 */
#include "tests/support/qt/window_test_support.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include "app/window_settle.h"
#include "files/file_locations.h"
#include "ui/main_window.h"

namespace liftdesk::test {

WorkDir::WorkDir() { EXPECT_TRUE(dir_.ok()); }

void WorkDir::addShippedLanguages(bool withSettings) {
    const QDir res(QStringLiteral(LIFTDESK_RES_DIR));
    QDir(path()).mkpath(QStringLiteral("Language"));
    // copy() leaves an existing target alone, so a file the test wrote earlier under the same name
    // stays.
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
    // Events are processed during the wait, so a condition that a timer or a queued signal fulfils
    // can come true.
    return QTest::qWaitFor(condition, static_cast<int>(limit.count()));
}

void settleLink(MainWindow& window) { liftdesk::settleLink(window, kPatience); }

void pickLanguage(MainWindow& window, const QString& displayName) {
    QComboBox* languages = window.list(ControlId::LanguageList);
    const int index = languages->findText(displayName);
    ASSERT_GE(index, 0) << displayName.toStdString();
    languages->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so it is
    // emitted by hand.
    emit languages->activated(index);
}

}  // namespace liftdesk::test
