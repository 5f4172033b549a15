#pragma once
// One thread that runs posted tasks one at a time, in the order they were posted: the link's own
// thread, where opening the port, writing to it and closing it may wait without holding up the
// window. The thread starts with the first task posted. Destruction ends after the task in
// progress; tasks still queued are dropped.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace liftdesk {

class TaskThread {
public:
    TaskThread();
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    void post(std::function<void()> task);
    // Waits until every task posted before this call has run (for orderly ends and for tests).
    void drain();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    bool running_ = false;  // a task is being run outside the lock
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace liftdesk
