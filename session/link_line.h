#pragma once
// The line of the session's link and the threads around it: the `Line` itself, made by a
// LineFactory (the platform's lines by default, a fake one in tests), the receive worker that
// lives while it is open, and the link's own thread (window/task_thread) on which opening,
// writing and closing run one after another. Without a thread of its own every task runs at once
// on the caller's thread. Writes go through window/link_writer, never straight to the line.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "base/result.h"
#include "transport/line.h"
#include "session/line_tap.h"
#include "session/receive_worker.h"
#include "session/task_thread.h"

namespace liftdesk {

// Makes the (closed) line for a port name; makeLine is the platform's.
using LineFactory = std::function<std::unique_ptr<Line>(const std::string& name)>;
// Makes the receive worker for a line just opened (not started).
using WorkerFactory = std::function<std::unique_ptr<ReceiveWorker>(Line& line)>;

class LinkLine {
public:
    LinkLine(LineFactory makeLine, WorkerFactory makeWorker, bool ownThread);
    ~LinkLine();  // ends the thread, then closes
    LinkLine(const LinkLine&) = delete;
    LinkLine& operator=(const LinkLine&) = delete;

    // Runs `task` on the link's thread after every task posted before it, or at once without one.
    void post(std::function<void()> task);
    bool threaded() const { return thread_ != nullptr; }
    // Waits until every task posted so far has run.
    void settle();
    // Ends the link's thread after the task in progress; tasks still queued are dropped.
    void endThread();

    // The link's thread. Makes the line for `name` and opens it at `speed`, then starts its
    // receive worker; the line is kept (see line()) even when it did not open.
    Result<Done> open(const std::string& name, long speed);
    // Stops the worker, then closes the line, so the worker never polls a closed (or reused)
    // descriptor. A closed line is left alone.
    void close();

    // Any thread.
    Line* line();                         // the line of the last open, open or not; null before one
    const ReceiveWorker* worker() const;  // present while the line is open
    // [whole-unit job] Lends the open line's input to `tap` (nullptr: back to the window's path).
    void divertReceive(LineTap* tap);
    // The open line's worker saw its device go away.
    bool deviceLost() const;

private:
    friend class LinkWriter;
    // The link's thread, for LinkWriter only: true when the open line took all bytes.
    bool write(const std::uint8_t* data, std::size_t count);

    LineFactory makeLine_;
    WorkerFactory makeWorker_;
    // Replaced on the link's thread; `mutex_` guards the pointers for readers elsewhere.
    mutable std::mutex mutex_;
    std::unique_ptr<Line> line_;
    std::unique_ptr<ReceiveWorker> worker_;
    std::unique_ptr<TaskThread> thread_;  // last: it ends first
};

}  // namespace liftdesk
