/*
 * Drives and describes the started window without a person. parseTestSteps turns the whole step
 * text into TestStep values first, so a mistake in the last step is found before the first one
 * runs. runTestSteps then performs them in order through the window's own controls and stops at
 * the first failure, while ReportingPresenter turns notices and questions into lines through the
 * same kind of callback. startReport is separate: it only reads the window and returns its lines
 * as one string.
 */
#include "app/start_report.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QIcon>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "app/application.h"
#include "app/window_settle.h"

namespace liftdesk {

namespace {
// One text from each way the window is labelled: a button (applied texts), a label, the first entry
// of an option list (re-localised) and the language list's display name (from the settings file).
constexpr ControlId kReportedControls[] = {ControlId::OpenButton, ControlId::LanguageCaption,
                                           ControlId::DockingModeList, ControlId::LanguageList, ControlId::PortBox};

// Ends its line itself, unlike oneLine below, whose result goes to a callback that adds the line
// break.
std::string line(const std::string& key, const QString& value) { return key + "=" + value.toStdString() + "\n"; }

// How long a step waits for the window to come to rest: far above any answer, retries included.
constexpr std::chrono::minutes kIdleCeiling{2};

// One report line of a text that may hold line breaks.
std::string oneLine(const std::string& key, const std::string& text) {
    std::string result = key + "=";
    for (char c : text) {
        // "A\r\nB" comes out as A, a backslash, the letter n and B, so one text stays on one line
        // of the report.
        if (c == '\n') result += "\\n";
        else if (c != '\r') result += c;
    }
    return result;
}

std::optional<ControlId> controlNumbered(const std::string& digits) {
    // Digits only, so signs and spaces are refused, and at most six of them, so std::stoi cannot
    // overflow: the largest value is 999999.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const ControlId id = controlOfKeyNumber(std::stoi(digits));
    // An empty name means that the number belongs to no control of the main window.
    if (*mainWindowControlName(id) == '\0') return std::nullopt;
    return id;
}

// Splits at the first colon, then for type and pick at the first equals sign: "type:1005=a=b:c"
// gives kind "type", number "1005" and text "a=b:c". The text may be empty, but it cannot hold a
// semicolon, because parseTestSteps has already split there.
std::optional<TestStep> parseStep(const std::string& written) {
    TestStep step;
    step.written = written;
    const std::size_t colon = written.find(':');
    const std::string kind = written.substr(0, colon);
    const std::string rest = colon == std::string::npos ? std::string() : written.substr(colon + 1);
    // Only idle and mark stand without a colon; "idle:" is refused further down as an unknown
    // kind.
    if (colon == std::string::npos) {
        if (kind == "idle") step.kind = TestStep::Kind::Idle;
        else if (kind == "mark") step.kind = TestStep::Kind::Mark;
        else return std::nullopt;
        return step;
    }
    // For press and show the whole rest must be the number, so "press:1005=x" fails in
    // controlNumbered.
    std::string number = rest;
    if (kind == "type" || kind == "pick") {
        const std::size_t equals = rest.find('=');
        if (equals == std::string::npos) return std::nullopt;
        step.kind = kind == "type" ? TestStep::Kind::Type : TestStep::Kind::Pick;
        number = rest.substr(0, equals);
        step.text = rest.substr(equals + 1);
    } else if (kind == "press") {
        step.kind = TestStep::Kind::Press;
    } else if (kind == "show") {
        step.kind = TestStep::Kind::Show;
    } else {
        return std::nullopt;
    }
    const std::optional<ControlId> id = controlNumbered(number);
    if (!id) return std::nullopt;
    step.control = *id;
    return step;
}

// Returns false when the step could not be done, which makes runTestSteps stop. began is the start
// of the whole run, not of this step.
bool runStep(MainWindow& window, const TestStep& step, std::chrono::steady_clock::time_point began,
             const std::function<void(const std::string&)>& out) {
    switch (step.kind) {
    case TestStep::Kind::Type:
        window.setControlText(step.control, step.text);
        return true;
    case TestStep::Kind::Pick: {  // as a click on the list's entry
        auto* list = window.controls().get<QComboBox>(step.control);
        const int index = list ? list->findText(QString::fromStdString(step.text)) : -1;
        // Covers a missing list, an entry that is not in it and a disabled list, which a person
        // could not click either.
        if (index < 0 || !list->isEnabled()) return false;
        list->setCurrentIndex(index);
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand. The index is set first, so that slots find the new entry current.
        emit list->activated(index);
        return true;
    }
    case TestStep::Kind::Press: {
        auto* button = window.controls().get<QAbstractButton>(step.control);
        // click() does nothing on a disabled button, so without this check the step would pass as
        // done.
        if (!button || !button->isEnabled()) return false;
        button->click();
        return true;
    }
    case TestStep::Kind::Idle:
        return settleWindow(window, kIdleCeiling);
    case TestStep::Kind::Show:
        out(std::to_string(keyNumber(step.control)) + "=" + window.controlText(step.control).toStdString());
        return true;
    case TestStep::Kind::Mark: {
        // Marks count from the start of the run: marks of 100 and 350 mean about 250 ms between
        // them.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        out("mark-ms=" + std::to_string(ms.count()));
        return true;
    }
    }
    return false;
}
}  // namespace

std::string testStepsRequested() {
    const char* value = std::getenv(kTestStepsVariable);
    // A std::string must not be built from a null pointer; unset and empty both come out as no
    // steps.
    return value ? value : "";
}

std::optional<std::vector<TestStep>> parseTestSteps(const std::string& text, std::string& refused) {
    std::vector<TestStep> steps;
    std::size_t from = 0;
    while (from <= text.size()) {
        // Without a further semicolon find gives npos, and min turns it into the end of the text.
        // For "idle;mark" end is 4, then 9; from becomes 10, past the size of 9, and the loop
        // ends.
        const std::size_t end = std::min(text.find(';', from), text.size());
        const std::string written = text.substr(from, end - from);
        from = end + 1;
        // Lets a trailing or doubled semicolon pass. An empty text gives an empty list, which
        // differs from the nullopt of a refused step.
        if (written.empty()) continue;
        std::optional<TestStep> step = parseStep(written);
        if (!step) {
            refused = written;
            return std::nullopt;
        }
        steps.push_back(std::move(*step));
    }
    return steps;
}

void ReportingPresenter::showNotice(const std::string& text) { out_(oneLine("notice", text)); }

bool ReportingPresenter::askDeleteAll(const std::string& text) {
    out_(oneLine("question", text));
    return false;
}

bool ReportingPresenter::confirm(const std::string& text) {
    out_(oneLine("question", text));
    return false;
}

bool ReportingPresenter::confirmWrite(const std::string& text, const std::string& details) {
    out_(oneLine("question", text));
    // Follows the question as a line of its own, and is left out when there is nothing to list.
    if (!details.empty()) out_(oneLine("details", details));
    return false;
}

std::string ReportingPresenter::fileToSave(const std::string& title, const std::string&) {
    out_(oneLine("question", title));
    // An empty path stands for no file chosen.
    return {};
}

std::string ReportingPresenter::fileToRead(const std::string& title, const std::string&) {
    out_(oneLine("question", title));
    return {};
}

void ReportingPresenter::showDifferences(const std::string& title, const std::string& intro,
                                         const std::vector<std::string>&, const std::vector<DifferenceRow>&) {
    // The columns and rows are not reported; the title stands in when there is no introduction.
    out_(oneLine("notice", intro.empty() ? title : intro));
}

bool runTestSteps(Application& app, const std::vector<TestStep>& steps,
                  const std::function<void(const std::string& line)>& out) {
    MainWindow* window = app.mainWindow();
    const auto began = std::chrono::steady_clock::now();
    for (const TestStep& step : steps) {
        // The window is null until prepareWindow has run, and then the first step is reported as
        // the one stopped at.
        if (!window || !runStep(*window, step, began, out)) {
            out("steps=stopped at " + step.written);
            return false;
        }
    }
    out("steps=done");
    return true;
}

bool startReportRequested() {
    const char* value = std::getenv(kExitAfterStartVariable);
    // Exactly "1" counts; other values, such as "true", leave the report off.
    return value && std::strcmp(value, "1") == 0;
}

std::string startReport(const Application& app) {
    const MainWindow* window = app.mainWindow();
    // prepareWindow creates the catalog before the window, so this check also covers the use of
    // catalog() below.
    if (!window) return {};
    QStringList iconSizes;
    for (const QSize& size : window->windowIcon().availableSizes()) iconSizes << QString::number(size.width());

    std::string report;
    report += line("caption", window->windowTitle());
    report += line("desktop-file", QGuiApplication::desktopFileName());
    report += line("settings", QString::fromStdString(app.settingsPath()));
    report += line("languages", QString::fromStdString(app.catalog()->languageDir()));
    report += line("icon", iconSizes.join(QLatin1Char(',')));
    // Qt's own texts (a standard button's), in the window's language when Qt's translations load.
    report += line("qt-cancel", QCoreApplication::translate("QPlatformTheme", "Cancel"));
    // Each control under the number of its language key ("1005=Open").
    for (ControlId id : kReportedControls) report += line(std::to_string(keyNumber(id)), window->controlText(id));
    return report;
}

}  // namespace liftdesk
