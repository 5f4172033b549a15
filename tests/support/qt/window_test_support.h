#pragma once
// What the window's tests share: a presenter that answers in place of a person, a scratch folder
// laid out as the program's current folder (with or without the shipped language files), and
// waiting on the event loop.

#include <QString>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/eventually.h"
#include "tests/support/scratch_dir.h"
#include "ui/notice_presenter.h"

namespace liftdesk {
class LinkController;
class MainWindow;
}

namespace liftdesk::test {

// A port name that leads to no device, and the device as a failed open names it.
#ifdef _WIN32
constexpr const char* kMissingPort = "COM219";
constexpr const char* kMissingDevice = "COM219";
#else
constexpr const char* kMissingPort = "ttyNONE7";
constexpr const char* kMissingDevice = "/dev/ttyNONE7";
#endif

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

// A scratch folder laid out as the program's current folder.
class WorkDir {
public:
    WorkDir();

    // The shipped Language/*.ini (and, if asked, setting.ini) copied in.
    void addShippedLanguages(bool withSettings = true);
    void write(const QString& relative, const std::string& text);
    QString path(const QString& relative = {}) const;
    std::string settingsPath() const;
    std::string languageDir() const;

private:
    ScratchDir dir_;
};

// Runs the event loop until the condition holds or `limit` has passed; returns whether it held.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience);

// Lets the link's thread finish what it was asked so far (an Open, writes, a Close) and applies
// their outcomes here, as the window's event loop would.
void settleLink(MainWindow& window);

// Picks a language in the window's language list by its display name, as the user does.
void pickLanguage(MainWindow& window, const QString& displayName);

}  // namespace liftdesk::test
