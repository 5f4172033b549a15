#include "sim/sim_server.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "sim/frame_description.h"

namespace liftdesk {

namespace {

using Clock = std::chrono::steady_clock;

timespec toTimespec(Clock::duration d) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
    return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

SimServer::SimServer(SimOptions options, LogSink log)
    : options_(std::move(options)), log_(std::move(log)), scheduler_(options_) {}

void SimServer::log(const std::string& line) const {
    if (log_)
        log_(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

UnitModel SimServer::model() const {
    std::lock_guard<std::mutex> lock(modelMutex_);
    return model_;
}

FileStatus SimServer::saveState(const UnitModel& model) {
    model.saveState(stateDoc_);
    return stateDoc_.saveAtomic(options_.statePath);
}

bool SimServer::start(std::string& error) {
    if (thread_.joinable()) {
        error = "already serving";
        return false;
    }
    if (!options_.statePath.empty()) {
        // A file read only in part, or not at all, would be overwritten by the first save with
        // what little was read: only a missing one starts the unit afresh.
        const FileStatus read = IniDocument::read(options_.statePath, stateDoc_);
        if (!read.ok() && !read.missing()) {
            error = "cannot read " + options_.statePath + ": " + read.describe();
            return false;
        }
        if (!model_.loadState(stateDoc_))
            log("liftdesk-sim: " + options_.statePath + " holds invalid values; they keep their defaults");
        if (const FileStatus saved = saveState(model_); !saved.ok()) {
            error = "cannot write " + options_.statePath + ": " + saved.describe();
            return false;
        }
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    if (!terminal_.open(options_.linkPath, error)) {
        stop();
        return false;
    }
    thread_ = std::thread(&SimServer::serve, this);
    return true;
}

void SimServer::stop() {
    if (thread_.joinable()) {
        const char byte = 0;
        // A full pipe already holds a wake-up, so a failed write loses nothing.
        (void)!write(wakeWrite_, &byte, 1);
        thread_.join();
    }
    terminal_.close();
    for (int* fd : {&wakeRead_, &wakeWrite_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    pending_.clear();
    writeBlocked_ = false;
}

void SimServer::serve() {
    const int fd = terminal_.controllerFd();
    while (true) {
        pollfd fds[2] = {{wakeRead_, POLLIN, 0}, {fd, static_cast<short>(POLLIN | (writeBlocked_ ? POLLOUT : 0)), 0}};
        timespec wait{};
        const timespec* timeout = nullptr;  // idle: sleep until input or stop
        if (!pending_.empty() && !writeBlocked_) {
            wait = toTimespec(std::max(pending_.front().due - Clock::now(), Clock::duration::zero()));
            timeout = &wait;
        }
        if (ppoll(fds, 2, timeout, nullptr) < 0 && errno != EINTR) {
            log(std::string("liftdesk-sim: poll failed: ") + std::strerror(errno));
            return;
        }
        if (fds[0].revents) return;
        if (fds[1].revents & POLLOUT) writeBlocked_ = false;
        if (fds[1].revents & POLLIN) receive();
        if (!flushDue()) return;
    }
}

void SimServer::receive() {
    std::uint8_t chunk[256];
    ssize_t n;
    while ((n = read(terminal_.controllerFd(), chunk, sizeof chunk)) > 0) {
        const auto now = Clock::now();
        const auto requests = stream_.feed(chunk, static_cast<std::size_t>(n), now);
        if (options_.verbose)
            if (const std::size_t skipped = stream_.takeDiscarded())
                log("   skipped " + std::to_string(skipped) + " byte(s) that form no request");
        for (const auto& request : requests) answer(request, now);
    }
}

void SimServer::answer(const RequestFrame& request, Clock::time_point now) {
    if (options_.verbose) log("<- " + describeRequest(request));
    std::optional<ResponseFrame> response;
    bool changed = false;
    UnitModel snapshot;
    {
        std::lock_guard<std::mutex> lock(modelMutex_);
        const auto before = model_.revision();
        response = model_.handle(request);
        changed = model_.revision() != before;
        if (changed && !options_.statePath.empty()) snapshot = model_;
    }
    if (changed && !options_.statePath.empty())
        if (const FileStatus saved = saveState(snapshot); !saved.ok())
            log("liftdesk-sim: cannot save the state to " + options_.statePath + ": " + saved.describe());

    if (!response) {
        if (options_.verbose) log("   ignored: no answer");
        return;
    }
    if (options_.silent) {
        if (options_.verbose) log("   not answered (--silent)");
        return;
    }
    ScheduledAnswer scheduled = scheduler_.schedule(*response, now);
    if (options_.verbose)
        log("-> " + describeResponse(scheduled.frame) + (scheduled.corrupted ? " (checksum spoiled)" : ""));
    for (auto& chunk : scheduled.chunks) pending_.push_back(std::move(chunk));
}

bool SimServer::flushDue() {
    const auto now = Clock::now();
    while (!writeBlocked_ && !pending_.empty() && pending_.front().due <= now) {
        auto& bytes = pending_.front().bytes;
        const ssize_t n = write(terminal_.controllerFd(), bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                // The terminal's input queue is full: wait until its reader makes room.
                writeBlocked_ = errno == EAGAIN;
                continue;
            }
            log(std::string("liftdesk-sim: write failed: ") + std::strerror(errno));
            return false;
        }
        bytes.erase(bytes.begin(), bytes.begin() + n);
        if (bytes.empty()) pending_.pop_front();
    }
    return true;
}

}  // namespace liftdesk
