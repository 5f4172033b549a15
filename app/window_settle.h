#pragma once
// Waiting on the window thread's event loop for the window to come to rest: the link's thread has
// done what it was asked, its outcomes and the unit's answers are applied, no button's request
// awaits an answer and no whole-unit job runs. For the program's test hook (app/start_report.h)
// and the window's tests (tests/support/qt).

#include <chrono>
#include <functional>

namespace liftdesk {

class MainWindow;

// Runs the event loop until `condition` holds or `limit` has passed; returns whether it held.
bool waitOnEvents(const std::function<bool()>& condition, std::chrono::milliseconds limit);

// Lets the link's thread finish what it was asked so far (an Open, writes, a Close) and applies
// their outcomes here, as the window's event loop would. False when `limit` passed first.
bool settleLink(MainWindow& window, std::chrono::milliseconds limit);

// settleLink, then waits until no button's request awaits its answer (answered, or sent again
// until reported unanswered) and no whole-unit job runs. False when `limit` passed first.
bool settleWindow(MainWindow& window, std::chrono::milliseconds limit);

}  // namespace liftdesk
