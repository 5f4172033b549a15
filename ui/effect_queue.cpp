#include "ui/effect_queue.h"

#include <sys/eventfd.h>
#include <unistd.h>

namespace liftdesk {

// An eventfd rather than a queued Qt call: the effects themselves stay under our own lock, so the
// hand-over between the threads is visible to the thread checker end to end.
EffectQueue::EffectQueue(std::function<void()> onReady)
    : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), onReady_(std::move(onReady)) {
    notifier_ = std::make_unique<QSocketNotifier>(wakeFd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        eventfd_t count = 0;
        eventfd_read(wakeFd_, &count);
        if (onReady_) onReady_();
    });
}

EffectQueue::~EffectQueue() {
    notifier_.reset();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void EffectQueue::post(WindowEffects&& effects) {
    if (effects.empty()) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (WindowEffect& effect : effects) queue_.push_back(std::move(effect));
    }
    eventfd_write(wakeFd_, 1);
}

bool EffectQueue::pop(WindowEffect& out) {
    bool more = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return false;
        out = std::move(queue_.front());
        queue_.pop_front();
        more = !queue_.empty();
    }
    // Keep the wake-up armed while effects wait: if this one opens a modal loop, that loop
    // applies the rest, as each would have been a message of its own.
    if (more) eventfd_write(wakeFd_, 1);
    return true;
}

}  // namespace liftdesk
