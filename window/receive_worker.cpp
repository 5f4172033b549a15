#include "window/receive_worker.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace liftdesk {

ReceiveWorker::ReceiveWorker(Line& line, TextLookup lookup, ExtensionMode& mode,
                             InactivityCountdown& countdown, RawMonitor& monitor, PostEffects postEffects,
                             std::function<void()> countdownArmed, RequestsInFlight* asked)
    : line_(line),
      countdown_(countdown),
      monitor_(monitor),
      postEffects_(std::move(postEffects)),
      countdownArmed_(std::move(countdownArmed)),
      dispatcher_(std::move(lookup), mode, asked),
      assembler_(dispatcher_, countdown) {}

ReceiveWorker::~ReceiveWorker() { stop(); }

bool ReceiveWorker::start() {
    if (thread_.joinable() || !line_.isOpen()) return false;
    stopEvent_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopEvent_ < 0) return false;
    try {
        thread_ = std::thread(&ReceiveWorker::run, this);
    } catch (const std::system_error&) {
        ::close(stopEvent_);
        stopEvent_ = -1;
        return false;
    }
    return true;
}

void ReceiveWorker::stop() {
    if (!thread_.joinable()) return;
    const std::uint64_t one = 1;
    // An eventfd counter cannot overflow from one write, so this cannot fail short of a bad fd.
    [[maybe_unused]] const ssize_t written = ::write(stopEvent_, &one, sizeof one);
    thread_.join();
    ::close(stopEvent_);
    stopEvent_ = -1;
}

void ReceiveWorker::divertTo(LineTap* tap) {
    const std::lock_guard<std::mutex> lock(tapMutex_);
    tap_ = tap;
    if (tap_ && lost_.load()) tap_->lineGone();
}

void ReceiveWorker::run() {
    pollfd waits[2] = {{line_.waitHandle(), POLLIN, 0}, {stopEvent_, POLLIN, 0}};
    for (;;) {
        // No time-out: an idle line costs no wake-ups. The inactivity rule still holds because the
        // poll tick below runs first in the wake that the next bytes cause.
        const int ready = ::poll(waits, 2, -1);
        wakeups_.fetch_add(1, std::memory_order_relaxed);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (waits[1].revents != 0) break;

        assembler_.pollTick();
        std::uint8_t chunk[kReadChunk];
        const std::size_t count = line_.read(chunk, sizeof chunk);
        if (count > 0) {
            monitor_.append(chunk, count);
            if (countdown_.rearm() && countdownArmed_) countdownArmed_();
            // [whole-unit job] A job pairs its own answers: the window's dispatcher sees none of them.
            std::unique_lock<std::mutex> tapLock(tapMutex_);
            if (tap_) {
                tap_->feed(chunk, count);
            } else {
                tapLock.unlock();
                WindowEffects effects;
                assembler_.feed(chunk, count, effects);
                if (!effects.empty() && postEffects_) postEffects_(std::move(effects));
            }
        }

        // A hang-up may still leave bytes queued: those are read first, one wake at a time.
        const bool hungUp = (waits[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        if (line_.gone() || (hungUp && count == 0)) {
            lost_ = true;
            {
                const std::lock_guard<std::mutex> lock(tapMutex_);
                if (tap_) tap_->lineGone();
            }
            if (postEffects_) postEffects_(WindowEffects{WindowEffect::linkLost(line_.name() + " went away")});
            break;  // a gone device would wake poll at once, forever
        }
    }
}

}  // namespace liftdesk
