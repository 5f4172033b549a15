#include "session/receive_worker.h"

#include <system_error>

#include "session/link_facts.h"

namespace liftdesk {

ReceiveWorker::ReceiveWorker(Line& line, ExtensionMode& mode, InactivityCountdown& countdown, RawMonitor& monitor,
                             Events events, RequestsInFlight* asked)
    : line_(line),
      countdown_(countdown),
      monitor_(monitor),
      events_(std::move(events)),
      reader_(mode, asked),
      assembler_(reader_, countdown) {}

ReceiveWorker::~ReceiveWorker() { stop(); }

bool ReceiveWorker::start() {
    if (thread_.joinable() || !line_.isOpen()) return false;
    if (!stopEvent_.create()) return false;
    try {
        thread_ = std::thread(&ReceiveWorker::run, this);
    } catch (const std::system_error&) {
        stopEvent_.close();
        return false;
    }
    return true;
}

void ReceiveWorker::stop() {
    if (!thread_.joinable()) return;
    stopEvent_.signal();
    thread_.join();
    stopEvent_.close();
}

void ReceiveWorker::divertTo(LineTap* tap) {
    const std::lock_guard<std::mutex> lock(tapMutex_);
    tap_ = tap;
    if (tap_ && lost_.load()) tap_->lineGone();
}

void ReceiveWorker::run() {
    for (;;) {
        // No time-out: an idle line costs no wake-ups. The inactivity rule still holds because the
        // poll tick below runs first in the wake that the next bytes cause.
        const Line::Wait wake = line_.waitReadable(-1, &stopEvent_);
        wakeups_.fetch_add(1, std::memory_order_relaxed);
        if (wake == Line::Wait::Stopped) break;
        if (wake == Line::Wait::Interrupted || wake == Line::Wait::TimedOut) continue;

        assembler_.pollTick();
        std::uint8_t chunk[kReadChunk];
        const std::size_t count = line_.read(chunk, sizeof chunk);
        if (count > 0) {
            monitor_.append(chunk, count);
            if (countdown_.rearm() && events_.countdownArmed) events_.countdownArmed();
            // [whole-unit job] A job pairs its own answers: the session's reader sees none of them.
            std::unique_lock<std::mutex> tapLock(tapMutex_);
            if (tap_) {
                tap_->feed(chunk, count);
            } else {
                tapLock.unlock();
                LinkAnswers answers;
                assembler_.feed(chunk, count, answers);
                if (!answers.empty() && events_.answers) events_.answers(std::move(answers));
            }
        }

        // A hang-up may still leave bytes queued: those are read first, one wake at a time.
        const bool hungUp = wake == Line::Wait::HungUp || wake == Line::Wait::Closed;
        if (line_.gone() || (hungUp && count == 0)) {
            lost_ = true;
            {
                const std::lock_guard<std::mutex> lock(tapMutex_);
                if (tap_) tap_->lineGone();
            }
            if (events_.lost) events_.lost(lineGoneText(line_.name()));
            break;  // a gone device would end every wait at once, forever
        }
    }
}

}  // namespace liftdesk
