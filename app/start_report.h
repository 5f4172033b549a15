#pragma once
// Test hook, not a user feature: what the started program shows, as "key=value" lines, so that an
// installed copy can be checked without a person (tests/install). main() prints it and exits when
// LIFTDESK_EXIT_AFTER_START=1 is set.

#include <string>

namespace liftdesk {

class Application;

constexpr const char* kExitAfterStartVariable = "LIFTDESK_EXIT_AFTER_START";

// True when the environment asks for the report instead of a session.
bool startReportRequested();

// The caption, the desktop file name, the settings file and language folder in use, the window
// icon's sizes and a few control texts of the initialised window. One line each, UTF-8.
std::string startReport(const Application& app);

}  // namespace liftdesk
