#pragma once
// Carries work to the window's thread, in the order it was posted: the session's answers (turned
// into window effects there), window effects, and tasks from the link's thread and the whole-unit job (outcomes, progress). Any thread
// may post; the window's thread is woken through its event loop and pops one item at a time, so an
// effect that opens a modal notice lets the later ones through in order. The hand-over is under
// our own lock, so the sanitizers see it.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "session/link_answer.h"
#include "window/window_effect.h"
#include "ui/wake_signal.h"

namespace liftdesk {

// One item for the window's thread: a task when `task` is set, answers when `answers` holds any,
// else an effect.
struct WindowWork {
    WindowEffect effect;
    std::function<void()> task;
    LinkAnswers answers;
};

class EffectQueue {
public:
    // onReady runs on the thread that creates the queue whenever effects may be waiting.
    explicit EffectQueue(std::function<void()> onReady);
    ~EffectQueue();
    EffectQueue(const EffectQueue&) = delete;
    EffectQueue& operator=(const EffectQueue&) = delete;

    void post(WindowEffects&& effects);     // any thread; never waits for the window
    void post(std::function<void()> task);  // any thread; never waits for the window
    void post(LinkAnswers&& answers);       // any thread; never waits for the window
    // The window's thread: the effects of the answers just popped, ahead of everything still
    // queued, in order (each one an item of its own, as if posted so).
    void putFirst(WindowEffects&& effects);
    bool pop(WindowWork& out);              // the window's thread; false when nothing is waiting
    bool waiting() const;                   // any thread: whether work is queued

private:
    mutable std::mutex mutex_;
    std::deque<WindowWork> queue_;
    WakeSignal wake_;
};

}  // namespace liftdesk
