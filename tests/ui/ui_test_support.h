#pragma once
// What the window's tests share: a presenter that answers in place of a person, a scratch
// directory with (or without) the shipped language files, and waiting on the event loop.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "i18n/file_locations.h"
#include "ui/notice_presenter.h"

namespace liftdesk::test {

class RecordingPresenter : public NoticePresenter {
public:
    void showNotice(const std::string& text) override { notices.push_back(text); }
    bool askDeleteAll(const std::string& text) override {
        questions.push_back(text);
        return confirm;
    }
    void showAbout() override { ++aboutShown; }

    std::vector<std::string> notices;
    std::vector<std::string> questions;
    bool confirm = true;
    int aboutShown = 0;
};

// A temporary directory laid out as the program's current directory.
class WorkDir {
public:
    WorkDir() { EXPECT_TRUE(dir_.isValid()); }

    // The shipped Language/*.ini (and, if asked, setting.ini) copied in.
    void addShippedLanguages(bool withSettings = true) {
        const QDir res(QStringLiteral(LIFTDESK_RES_DIR));
        QDir(dir_.path()).mkpath(QStringLiteral("Language"));
        for (const QString& name : QDir(res.filePath(QStringLiteral("Language"))).entryList({QStringLiteral("*.ini")}))
            QFile::copy(res.filePath(QStringLiteral("Language/") + name), path(QStringLiteral("Language/") + name));
        if (withSettings) QFile::copy(res.filePath(QStringLiteral("setting.ini")), path(QStringLiteral("setting.ini")));
    }
    void write(const QString& relative, const std::string& text) {
        QDir(dir_.path()).mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    QString path(const QString& relative = {}) const { return relative.isEmpty() ? dir_.path() : dir_.filePath(relative); }
    std::string settingsPath() const { return settingsPathIn(dir_.path().toStdString()); }
    std::string languageDir() const { return languageDirIn(dir_.path().toStdString()); }

private:
    QTemporaryDir dir_;
};

// Runs the event loop until the condition holds; generous, as sanitizer builds are slow.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

}  // namespace liftdesk::test
