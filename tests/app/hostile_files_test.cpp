// Start-up from a directory whose files people have edited, broken or replaced: the window still
// opens with its defaults, memory stays small, and whatever the settings file held is still there.
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "app/application.h"
#include "files/ini_file.h"
#include "tests/support/qt/app_test_support.h"
#include "tests/support/run_in_child.h"
#include "tests/support/process_census.h"
#include "tests/support/qt/window_test_support.h"
#include "ui/main_layout.h"

namespace liftdesk::test {
namespace {

using C = ControlId;

constexpr std::size_t kMiB = 1024 * 1024;
constexpr off_t kHugeFileBytes = 100 * 1024 * 1024;

std::string randomBytes(std::size_t count, std::uint32_t seed) {
    std::minstd_rand random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// Sparse: a hundred megabytes of zero bytes that take no room on disk.
void writeHuge(WorkDir& dir, const QString& relative) {
    dir.write(relative, "");
    const int fd = ::open(dir.path(relative).toLocal8Bit().constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, kHugeFileBytes), 0);
    ::close(fd);
}

std::string shippedText(const char* key) {
    return readProfileString(LIFTDESK_RES_DIR "/Language/English.ini", "String", key);
}

// What the settings file was before start-up: enough to tell that it was not replaced, and its
// bytes when they are few enough to compare.
struct FileSnapshot {
    bool exists = false;
    struct stat info {};
    std::string bytes;

    static FileSnapshot of(const std::string& path) {
        FileSnapshot s;
        s.exists = ::stat(path.c_str(), &s.info) == 0;
        if (s.exists && s.info.st_size <= static_cast<off_t>(kMiB)) {
            QFile file(QString::fromStdString(path));
            if (file.open(QIODevice::ReadOnly)) s.bytes = file.readAll().toStdString();
        }
        return s;
    }
    bool sameFileAs(const FileSnapshot& o) const {
        return exists == o.exists && info.st_ino == o.info.st_ino && info.st_size == o.info.st_size &&
               info.st_mtim.tv_sec == o.info.st_mtim.tv_sec && info.st_mtim.tv_nsec == o.info.st_mtim.tv_nsec &&
               bytes == o.bytes;
    }
};

// The lines a write added after the file's old bytes, without their line ends; a line starting
// with "!" when the old bytes are no longer the start of the file.
std::vector<std::string> linesAddedAfter(const std::string& before, const std::string& after) {
    if (after.compare(0, before.size(), before) != 0) return {"! the old bytes were changed"};
    std::vector<std::string> lines;
    std::string line;
    for (char c : after.substr(before.size())) {
        if (c == '\n' || c == '\r') {
            if (!line.empty()) lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

enum class Texts { ShippedEnglish, BuiltIn };
enum class SettingsAfter { Unchanged, LanguageAdded, NotCreated };

struct HostileStart {
    const char* name;
    void (*prepare)(WorkDir& dir);
    Texts texts;
    SettingsAfter settings;
    bool readOnlyDirectory;  // started by a user who may not write the current directory
};

const HostileStart kStarts[] = {
    {"CorruptSettingsText",
     [](WorkDir& dir) {
         dir.addShippedLanguages(false);
         dir.write(QStringLiteral("setting.ini"),
                   "; kept\r\n[Setting\r\nLanguage English\r\n=Chinese\r\n[\r\n]]\r\n[String]]\r\n"
                   "English_English\r\nChinese=Chinese\r\n" + std::string(5000, 'x') + "\r\n");
     },
     Texts::ShippedEnglish, SettingsAfter::LanguageAdded, false},
    {"BinarySettings",
     [](WorkDir& dir) {
         dir.addShippedLanguages(false);
         dir.write(QStringLiteral("setting.ini"), randomBytes(64 * 1024, 7));
     },
     // Neither UTF-8 nor GB18030: not read as a whole, so never rewritten.
     Texts::ShippedEnglish, SettingsAfter::Unchanged, false},
    {"HugeSettings",
     [](WorkDir& dir) {
         dir.addShippedLanguages(false);
         writeHuge(dir, QStringLiteral("setting.ini"));
     },
     Texts::ShippedEnglish, SettingsAfter::Unchanged, false},
    {"CorruptLanguageFile",
     [](WorkDir& dir) {
         dir.addShippedLanguages();
         dir.write(QStringLiteral("Language/English.ini"),
                   "[Setting]\nLanguage=English\n[String\nIDD102_1005\n=Open\n[String]\nIDD102_1127=\xff\xfe\x01\n" +
                       std::string("IDD102_Title=") + std::string(5000, 'y') + "\nIDD1016_ITEM1\n");
     },
     Texts::BuiltIn, SettingsAfter::Unchanged, false},
    {"BinaryLanguageFile",
     [](WorkDir& dir) {
         dir.addShippedLanguages();
         dir.write(QStringLiteral("Language/English.ini"), randomBytes(64 * 1024, 11));
     },
     Texts::BuiltIn, SettingsAfter::Unchanged, false},
    {"HugeLanguageFile",
     [](WorkDir& dir) {
         dir.addShippedLanguages();
         writeHuge(dir, QStringLiteral("Language/Huge.ini"));
     },
     Texts::ShippedEnglish, SettingsAfter::Unchanged, false},
    {"LanguageFolderIsAFile",
     [](WorkDir& dir) {
         dir.write(QStringLiteral("setting.ini"), "[Setting]\nLanguage=English\n");
         dir.write(QStringLiteral("Language"), "[Setting]\nLanguage=English\n");
     },
     Texts::BuiltIn, SettingsAfter::Unchanged, false},
    {"ReadOnlyDirectoryWithoutSettings", [](WorkDir& dir) { dir.addShippedLanguages(false); },
     Texts::ShippedEnglish, SettingsAfter::NotCreated, true},
    {"ReadOnlyDirectoryWithSettingsToChange",
     [](WorkDir& dir) {
         dir.addShippedLanguages(false);
         dir.write(QStringLiteral("setting.ini"), "; kept\n[String]\nEnglish_English=English\n");
     },
     Texts::ShippedEnglish, SettingsAfter::Unchanged, true},
};

class HostileFiles : public ::testing::TestWithParam<HostileStart> {
protected:
    // The text the Open button should show, read while the test may still read its own checkout:
    // the child that starts the program may run as a user who cannot.
    static std::string expectedOpenText(Texts texts) {
        return texts == Texts::ShippedEnglish ? shippedText("IDD102_1005") : "打开";
    }

    // Starts the program in `dir` and checks the window; a failed check is returned, as this may
    // run in a child process that can only report through its exit status.
    static std::string startAndCheckWindow(const WorkDir& dir, const std::string& expected) {
        CurrentDir here(dir.path());
        if (!here.ok()) return "cannot enter the directory";
        RecordingPresenter presenter;
        std::unique_ptr<Application> app = startApp(presenter);
        MainWindow* window = app->mainWindow();
        if (!window) return "no window";
        window->show();
        if (!window->isVisible()) return "window not shown";
        const std::pair<ControlId, std::string> defaults[] = {{C::PortBox, startUpPortText().toStdString()},
                                                              {C::BaudRateBox, "9600"},
                                                              {C::UnlockTime1List, "60"},
                                                              {C::UnlockTime2List, "60"}};
        for (const auto& [id, value] : defaults)
            if (window->controlText(id).toStdString() != value)
                return "box " + testing::PrintToString(id) + " shows " + window->controlText(id).toStdString();
        const std::string open = window->controlText(C::OpenButton).toStdString();
        if (open != expected) return "Open reads \"" + open + "\", expected \"" + expected + "\"";
        return {};
    }

    WorkDir dir;
};

TEST_P(HostileFiles, TheWindowOpensWithItsDefaultsAndTheSettingsKeepTheirContent) {
    const HostileStart& start = GetParam();
    start.prepare(dir);
    if (HasFatalFailure()) return;
    const std::string settingsPath = dir.settingsPath();
    const FileSnapshot before = FileSnapshot::of(settingsPath);
    const std::string expected = expectedOpenText(start.texts);
    ASSERT_FALSE(expected.empty());

    if (start.readOnlyDirectory) {
        // The user must reach the directory, and may not write it.
        ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0555), 0);
        if (before.exists) {
            ASSERT_EQ(::chmod(settingsPath.c_str(), 0644), 0);
        }
        const ChildOutcome outcome = runUnprivileged(dir.path().toStdString(), [&] {
            const std::string failure = startAndCheckWindow(dir, expected);
            if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
            return failure.empty();
        });
        ::chmod(dir.path().toLocal8Bit().constData(), 0700);
        if (outcome == ChildOutcome::CannotDropPrivileges || outcome == ChildOutcome::PermissionsNotEnforced)
            GTEST_SKIP() << "a read-only directory cannot be made here: " << describe(outcome);
        EXPECT_EQ(outcome, ChildOutcome::Passed) << describe(outcome);
    } else {
        const std::size_t resident = residentBytes();
        const bool peakKnown = resetPeakResident();
        EXPECT_EQ(startAndCheckWindow(dir, expected), "");
        if (peakKnown && kResidentMemoryTellsGrowth) {
            EXPECT_LT(peakResidentBytes(), resident + 64 * kMiB) << "start-up took too much memory";
        }
    }

    const FileSnapshot after = FileSnapshot::of(settingsPath);
    switch (start.settings) {
    case SettingsAfter::Unchanged: EXPECT_TRUE(after.sameFileAs(before)) << "the settings file was rewritten"; break;
    case SettingsAfter::LanguageAdded:
        EXPECT_EQ(linesAddedAfter(before.bytes, after.bytes),
                  (std::vector<std::string>{"[Setting]", "Language=English"}));
        break;
    case SettingsAfter::NotCreated: EXPECT_FALSE(after.exists); break;
    }
    const QStringList leftovers = QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : leftovers)
        EXPECT_TRUE(name == QStringLiteral("setting.ini") || name == QStringLiteral("Language")) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Starts, HostileFiles, ::testing::ValuesIn(kStarts),
                         [](const ::testing::TestParamInfo<HostileStart>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace liftdesk::test
