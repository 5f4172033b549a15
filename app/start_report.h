#pragma once
// Test hooks, not user features: the started program checked and driven without a person, its
// findings printed as "key=value" lines (UTF-8, one a line) on standard output. main() runs them
// in place of a session and exits.
//
// LIFTDESK_EXIT_AFTER_START=1: what the started program shows (startReport), so that an installed
// copy can be checked (tests/windows/installer_under_wine.sh).
//
// LIFTDESK_TEST_STEPS="STEP;STEP;...": the shown window driven through its controls, named by
// their numbers (window/control_id.h), against a unit at hand (tests/windows/program_under_wine.sh):
//   type:NUMBER=TEXT  the control's text, as typed (a box, or the editable part of a list)
//   press:NUMBER      a button pressed (it must be enabled)
//   pick:NUMBER=TEXT  the entry TEXT of a list picked, as a click on it picks it
//   idle              until the window is at rest: the link's thread has done what it was asked,
//                     answers are applied, no button's request awaits its answer, no whole-unit job
//                     runs (app/window_settle.h)
//   show:NUMBER       prints "NUMBER=TEXT", the control's text
//   mark              prints "mark-ms=N", the milliseconds since the first step began
// Each notice the window would put up is printed as "notice=TEXT" instead (line breaks as "\n"),
// and a question is printed as "question=TEXT" and answered with Cancel: Delete all's, Set all's,
// a file's write into the unit (its list of deletions follows as "details=TEXT"), and the file
// dialogs (their title; no file is chosen). A list of differences is printed as "notice=" with its
// introduction. The last line is
// "steps=done", or "steps=stopped at STEP" when a step is not understood, presses a button that is
// not there or not enabled, or the window is not at rest within two minutes; the exit status is
// then 1.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/notice_presenter.h"
#include "ui/whole_unit_prompts.h"
#include "window/control_id.h"

namespace liftdesk {

class Application;

constexpr const char* kExitAfterStartVariable = "LIFTDESK_EXIT_AFTER_START";
constexpr const char* kTestStepsVariable = "LIFTDESK_TEST_STEPS";

// True when the environment asks for the report instead of a session.
bool startReportRequested();

// The caption, the desktop file name, the settings file and language folder in use, the window
// icon's sizes and a few control texts of the initialised window. One line each, UTF-8.
std::string startReport(const Application& app);

struct TestStep {
    enum class Kind { Type, Press, Idle, Show, Mark, Pick };
    Kind kind = Kind::Idle;
    ControlId control = ControlId::None;  // Type, Press, Show, Pick
    std::string text;                     // Type; Pick: the entry picked from a list
    std::string written;                  // the step as given, for the report
};

// The steps of LIFTDESK_TEST_STEPS; empty when it is not set.
std::string testStepsRequested();

// The steps of `text`, or the first one not understood (a kind not listed, or a number that names
// no control of the main window) in `refused`.
std::optional<std::vector<TestStep>> parseTestSteps(const std::string& text, std::string& refused);

// Notices and questions as report lines, for the steps' run: the window's notices and the
// whole-unit jobs' questions alike, each question answered with Cancel.
class ReportingPresenter : public NoticePresenter, public WholeUnitPrompts {
public:
    explicit ReportingPresenter(std::function<void(const std::string& line)> out) : out_(std::move(out)) {}
    void showNotice(const std::string& text) override;
    bool askDeleteAll(const std::string& text) override;  // Cancel
    void showAbout() override {}

    bool confirm(const std::string& text) override;  // Cancel
    bool confirmWrite(const std::string& text, const std::string& details) override;  // Cancel
    std::string fileToSave(const std::string& title, const std::string& filter) override;  // none
    std::string fileToRead(const std::string& title, const std::string& filter) override;  // none
    void showDifferences(const std::string& title, const std::string& intro, const std::vector<std::string>& columns,
                         const std::vector<DifferenceRow>& rows) override;

private:
    std::function<void(const std::string&)> out_;
};

// Runs the steps in the shown window of `app`, each report line handed to `out`; true when every
// step ran. Ends with the "steps=" line.
bool runTestSteps(Application& app, const std::vector<TestStep>& steps,
                  const std::function<void(const std::string& line)>& out);

}  // namespace liftdesk
