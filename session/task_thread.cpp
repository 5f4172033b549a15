/*
 * Runs posted tasks on one thread, fed by a queue under a mutex. One condition variable tells of a
 * task posted, a task ended and stopping, so each waiter rechecks its own condition.
 */
#include "session/task_thread.h"

namespace liftdesk {

TaskThread::TaskThread() = default;

TaskThread::~TaskThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        tasks_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void TaskThread::post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
        // Started by the first task: a window that never opens a link never has the thread.
        if (!thread_.joinable()) thread_ = std::thread(&TaskThread::run, this);
    }
    changed_.notify_all();
}

void TaskThread::drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough, as the last task may still be running; a task calling this
    // would wait for itself.
    changed_.wait(lock, [this] { return stopping_ || (tasks_.empty() && !running_); });
}

void TaskThread::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (stopping_) return;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        running_ = true;
        // Unlocked while the task runs, so a task may post more and posters never wait for it.
        lock.unlock();
        task();
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}

}  // namespace liftdesk
