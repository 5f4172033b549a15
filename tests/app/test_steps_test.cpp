// The program's test hook that drives the shown window through its controls (LIFTDESK_TEST_STEPS,
// app/start_report.h): the steps it understands and refuses, and a run against the simulated unit
// over a pseudo-terminal that opens the link, sets and reads a floor, and reports what it saw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/start_report.h"
#include "files/ini_file.h"
#include "tests/support/qt/pty_unit_fixture.h"

namespace liftdesk::test {
namespace {

using Kind = TestStep::Kind;

struct ParsedCase {
    const char* text;
    std::vector<std::pair<Kind, int>> steps;  // kind and control number (0: none)
    const char* typed;                        // the last Type step's text
};

class TestStepsParse : public ::testing::TestWithParam<ParsedCase> {};

TEST_P(TestStepsParse, GivesEachStepWithItsControl) {
    std::string refused;
    const auto steps = parseTestSteps(GetParam().text, refused);
    ASSERT_TRUE(steps) << refused;
    ASSERT_EQ(steps->size(), GetParam().steps.size());
    std::string typed;
    for (std::size_t i = 0; i < steps->size(); ++i) {
        EXPECT_EQ((*steps)[i].kind, GetParam().steps[i].first) << i;
        EXPECT_EQ(keyNumber((*steps)[i].control), GetParam().steps[i].second) << i;
        if ((*steps)[i].kind == Kind::Type) typed = (*steps)[i].text;
    }
    EXPECT_EQ(typed, GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TestStepsParse,
    ::testing::Values(
        ParsedCase{"", {}, ""},
        ParsedCase{"type:1003=COM5;press:1005;idle;show:1018;mark",
                   {{Kind::Type, 1003}, {Kind::Press, 1005}, {Kind::Idle, 0}, {Kind::Show, 1018}, {Kind::Mark, 0}},
                   "COM5"},
        // A tcp:// name keeps its colons and an equals sign after the first is text; empty steps go.
        ParsedCase{";type:1003=tcp://127.0.0.1:4001;;", {{Kind::Type, 1003}}, "tcp://127.0.0.1:4001"},
        ParsedCase{"type:1033=", {{Kind::Type, 1033}}, ""},
        ParsedCase{"pick:1017=English;idle", {{Kind::Pick, 1017}, {Kind::Idle, 0}}, ""}));

TEST(TestStepsParse, RefusesTheFirstStepItDoesNotKnow) {
    for (const char* bad : {"wait", "press:", "press:9999", "press:10o5", "type:1003", "click:1005", "show:-1",
                            "pick:1017"}) {
        std::string refused;
        EXPECT_FALSE(parseTestSteps(std::string("idle;") + bad + ";press:1005", refused)) << bad;
        EXPECT_EQ(refused, bad);
    }
}

class TestStepsRun : public PtyUnitFixture {
protected:
    std::vector<std::string> run(const std::string& text) {
        std::string refused;
        const auto steps = parseTestSteps(text, refused);
        EXPECT_TRUE(steps) << refused;
        lines.clear();
        ran = steps && runTestSteps(*app, *steps, [this](const std::string& line) { lines.push_back(line); });
        return lines;
    }
    std::vector<std::string> lines;
    bool ran = false;
};

TEST_F(TestStepsRun, OpensSetsAndReadsAFloorThenReportsWhatTheWindowShows) {
    startUnit({"--state", dir.path(QStringLiteral("unit-state.ini")).toStdString()});
    ReportingPresenter reporting([this](const std::string& line) { lines.push_back(line); });
    app = startApp(reporting);
    app->mainWindow()->show();

    run("type:1003=./unit;press:1005;idle;type:1033=321;press:1035;idle;type:1033=;press:1034;idle;show:1033;"
        "press:1006;idle;show:1018");
    EXPECT_TRUE(ran);
    const std::vector<std::string> expected{"notice=" + app->catalog()->lookup("IDD_MESSAGE7", 999), "1033=321",
                                            "1018=" + app->catalog()->lookup("IDD_STATUS3", 999), "steps=done"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(readProfileString(dir.path(QStringLiteral("unit-state.ini")).toStdString(), "Floors", "Port3"), "321");
}

// Set all asks before it writes: the question is printed and answered with Cancel, as every other
// question of the run is, instead of a dialog that would wait for a person; nothing is written.
TEST_F(TestStepsRun, SetAllPrintsItsQuestionAndAnswersCancel) {
    const std::string state = dir.path(QStringLiteral("unit-state.ini")).toStdString();
    startUnit({"--state", state});
    ReportingPresenter reporting([this](const std::string& line) { lines.push_back(line); });
    app = startApp(reporting, &reporting);
    app->mainWindow()->show();

    run("type:1003=./unit;press:1005;idle;type:1033=321;press:1121;idle");
    EXPECT_TRUE(ran);
    ASSERT_GE(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[lines.size() - 2].rfind("question=", 0), 0u) << lines[lines.size() - 2];
    EXPECT_EQ(lines.back(), "steps=done");
    EXPECT_NE(readProfileString(state, "Floors", "Port3"), "321") << "Cancel wrote nothing";
}

// A language picked from the list switches the window and is remembered; an entry the list does
// not hold stops the run.
TEST_F(TestStepsRun, PickingALanguageSwitchesAndRemembersIt) {
    ReportingPresenter reporting([this](const std::string& line) { lines.push_back(line); });
    app = startApp(reporting);
    app->mainWindow()->show();
    run("pick:1017=Chinese;idle");
    EXPECT_TRUE(ran);
    EXPECT_EQ(readProfileString(app->settingsPath(), "Setting", "Language"), "Chinese");
    run("pick:1017=Klingon");
    EXPECT_FALSE(ran);
    EXPECT_EQ(lines.back(), "steps=stopped at pick:1017=Klingon");
}

TEST_F(TestStepsRun, StopsAtAButtonThatIsNotEnabled) {
    startUnit();
    ReportingPresenter reporting([this](const std::string& line) { lines.push_back(line); });
    app = startApp(reporting);
    app->mainWindow()->show();
    // Query all, with no link open; Query, a button that is no button, and Open after them never run.
    run("show:1018;press:1025;press:1034;press:1005");
    EXPECT_FALSE(ran);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "steps=stopped at press:1025");
    run("press:1033;press:1005");
    EXPECT_FALSE(ran);
    EXPECT_EQ(lines, std::vector<std::string>{"steps=stopped at press:1033"});
    EXPECT_FALSE(app->mainWindow()->link().isOpen());
}

}  // namespace
}  // namespace liftdesk::test
