#include "app/window_settle.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include "ui/main_window.h"

namespace liftdesk {

bool waitOnEvents(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Posted wake-ups and timers need a moment of their own on a loaded machine.
        if (!condition()) QThread::msleep(5);
    }
    return true;
}

bool settleLink(MainWindow& window, std::chrono::milliseconds limit) {
    window.link().settle();
    // Outcomes were posted before settle() returned and their wake-up is raised, which the event
    // loop delivers when it gets to it (later on a loaded machine, and on some platforms later
    // than the next round); an outcome may post one more step. Applied, all of them.
    return waitOnEvents(
        [&window] {
            QCoreApplication::processEvents();
            return !window.effectsWaiting();
        },
        limit);
}

bool settleWindow(MainWindow& window, std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    const auto left = [&deadline] { return std::chrono::milliseconds(deadline.remainingTime()); };
    // An answer or a job's end may hand the link more work (a request sent again): settle again
    // until everything is at rest at once.
    do {
        if (!settleLink(window, left())) return false;
        if (!waitOnEvents([&window] { return !window.awaitingAnswer() && !window.wholeUnitRunning(); }, left()))
            return false;
    } while (window.effectsWaiting());
    return true;
}

}  // namespace liftdesk
