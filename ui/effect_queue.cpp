#include "ui/effect_queue.h"

namespace liftdesk {

// The effects stay under our own lock; the wake-up only tells the window's thread to look.
EffectQueue::EffectQueue(std::function<void()> onReady) : wake_(std::move(onReady)) {}

EffectQueue::~EffectQueue() = default;

void EffectQueue::post(WindowEffects&& effects) {
    if (effects.empty()) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (WindowEffect& effect : effects) queue_.push_back(WindowWork{std::move(effect), {}, {}});
    }
    wake_.raise();
}

void EffectQueue::post(std::function<void()> task) {
    if (!task) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(WindowWork{{}, std::move(task), {}});
    }
    wake_.raise();
}

void EffectQueue::post(LinkAnswers&& answers) {
    if (answers.empty()) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(WindowWork{{}, {}, std::move(answers)});
    }
    wake_.raise();
}

void EffectQueue::putFirst(WindowEffects&& effects) {
    if (effects.empty()) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (auto effect = effects.rbegin(); effect != effects.rend(); ++effect)
            queue_.push_front(WindowWork{std::move(*effect), {}, {}});
    }
    wake_.raise();
}

bool EffectQueue::waiting() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return !queue_.empty();
}

bool EffectQueue::pop(WindowWork& out) {
    bool more = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return false;
        out = std::move(queue_.front());
        queue_.pop_front();
        more = !queue_.empty();
    }
    // Keep the wake-up armed while work waits: if this item opens a modal loop, that loop
    // applies the rest, as each would have been a message of its own.
    if (more) wake_.raise();
    return true;
}

}  // namespace liftdesk
