// The answer wait of the settings file and the retries of a single request.
#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"
#include "session/answer_wait.h"

namespace liftdesk::test {
namespace {

TEST(AnswerWait, IsReadFromTheSettingsFileWithinItsRange) {
    const struct {
        const char* file;
        int expected;
    } rows[] = {
        {"", kDefaultAnswerWaitMs},
        {"[Link]\nAnswerWaitMs=1500\n", 1500},
        {"[Link]\nAnswerWaitMs=20\n", 100},
        {"[Link]\nAnswerWaitMs=999999\n", 5000},
        {"[Link]\nAnswerWaitMs=1.5s\n", kDefaultAnswerWaitMs},
        {"[Link]\nAnswerWaitMs=-300\n", kDefaultAnswerWaitMs},
        {"[Setting]\nLanguage=English\n", kDefaultAnswerWaitMs},
    };
    ScratchDir dir;
    // A number outside the range is moved to its nearer end (20 gives 100, 999999 gives 5000),
    // while a value that is no plain number gives the default. The minus sign counts as such, so
    // -300 is not raised to 100.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string path = dir.path() + "/setting.ini";
        writeFile(path, row.file);
        EXPECT_EQ(readAnswerWaitMs(path), row.expected);
    }
    EXPECT_EQ(readAnswerWaitMs(dir.path() + "/missing.ini"), kDefaultAnswerWaitMs);
}

TEST(AnswerWatch, SendsAgainAsOftenAsAJobThenSaysNoAnswer) {
    AnswerWatch watch;
    EXPECT_EQ(watch.waitEnded(), AnswerWatch::AfterWait::Nothing);
    watch.sent();
    // waitEnded() counts the retries itself, with no further sent() between them; the wait after
    // the last retry gives NoAnswer and ends the watch.
    for (int retry = 0; retry < kRequestRetries; ++retry) EXPECT_EQ(watch.waitEnded(), AnswerWatch::AfterWait::SendAgain);
    EXPECT_EQ(watch.waitEnded(), AnswerWatch::AfterWait::NoAnswer);
    EXPECT_FALSE(watch.waiting());
    EXPECT_EQ(watch.waitEnded(), AnswerWatch::AfterWait::Nothing);

    // A new sent() starts with its retries unspent, although the request before used up all of its
    // own.
    watch.sent();
    EXPECT_EQ(watch.waitEnded(), AnswerWatch::AfterWait::SendAgain);
    watch.answered();
    EXPECT_EQ(watch.waitEnded(), AnswerWatch::AfterWait::Nothing);
}

}  // namespace
}  // namespace liftdesk::test
