/*
 * Opens, writes and closes a line together with its receive worker, running posted tasks on its
 * own thread or at once on the caller's. The mutex guards the two pointers; opening, writing and
 * stopping the worker happen outside it, so other threads can look them up meanwhile.
 */
#include "session/link_line.h"

#include "session/link_facts.h"

namespace liftdesk {

LinkLine::LinkLine(LineFactory makeLine, WorkerFactory makeWorker, bool ownThread)
    : makeLine_(std::move(makeLine)), makeWorker_(std::move(makeWorker)) {
    if (ownThread) thread_ = std::make_unique<TaskThread>();
}

LinkLine::~LinkLine() {
    // Ended first, so no posted task still uses the line while it is closed here.
    endThread();
    close();
}

void LinkLine::post(std::function<void()> task) {
    if (thread_)
        thread_->post(std::move(task));
    else
        task();
}

void LinkLine::settle() {
    if (thread_) thread_->drain();
}

void LinkLine::endThread() { thread_.reset(); }

Result<Done> LinkLine::open(const std::string& name, long speed) {
    std::unique_ptr<Line> line = makeLine_(name);
    Result<Done> opened = line->open(name, speed);
    std::unique_ptr<ReceiveWorker> worker;
    if (opened) {
        worker = makeWorker_(*line);
        if (!worker->start()) {
            // The worker was made on this line, so it goes before the line is closed.
            worker.reset();
            line->close();
            opened = receiveThreadFailure(name);
        }
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    // This destroys the previous line before the previous worker is replaced, so close must have
    // run before another open.
    line_ = std::move(line);
    worker_ = std::move(worker);
    return opened;
}

void LinkLine::close() {
    std::unique_ptr<ReceiveWorker> worker;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Taken out under the lock but stopped outside it: other threads see no worker from here
        // on and need not wait for the stop.
        worker = std::move(worker_);
    }
    if (worker) worker->stop();
    worker.reset();
    // The closed line object stays, so line() still returns it until the next open.
    if (Line* current = line()) current->close();
}

bool LinkLine::write(const std::uint8_t* data, std::size_t count) {
    Line* current = line();
    return current && current->write(data, count).ok();
}

Line* LinkLine::line() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return line_.get();
}

const ReceiveWorker* LinkLine::worker() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return worker_.get();
}

void LinkLine::divertReceive(LineTap* tap) {
    // The worker is replaced only on the link's thread, and only by an open or a close the window
    // asked for: while the window sees the link open, it stays.
    const std::lock_guard<std::mutex> lock(mutex_);
    // Holding the lock keeps close from taking the worker away during the call.
    if (worker_) worker_->divertTo(tap);
}

bool LinkLine::deviceLost() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return worker_ && worker_->deviceLost();
}

}  // namespace liftdesk
