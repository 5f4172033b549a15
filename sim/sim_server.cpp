#include "sim/sim_server.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/file_error_text.h"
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

Result<Done> SimServer::saveState(const UnitModel& model) {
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
        const Result<IniDocument> read = IniDocument::read(options_.statePath);
        if (!read && read.error().code != ErrorCode::FileMissing) {
            error = "cannot read " + options_.statePath + ": " + fileErrorText(read.error());
            return false;
        }
        stateDoc_ = read ? read.value() : IniDocument();
        if (!model_.loadState(stateDoc_))
            log("liftdesk-sim: " + options_.statePath + " holds invalid values; they keep their defaults");
        if (const Result<Done> saved = saveState(model_); !saved) {
            error = "cannot write " + options_.statePath + ": " + fileErrorText(saved.error());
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
    if (!options_.linkPath.empty()) {
        if (!terminal_.open(options_.linkPath, error)) {
            stop();
            return false;
        }
        line_.fd = terminal_.controllerFd();
    }
    if (!options_.listenAddress.empty() && !listener_.open(options_.listenAddress, error)) {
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
    if (client_.open()) close(client_.fd);
    client_.reset();
    listener_.close();
    line_.reset();
    terminal_.close();
    for (int* fd : {&wakeRead_, &wakeWrite_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void SimServer::serve() {
    while (true) {
        // Unused places hold -1, which poll skips.
        const auto events = [](const SimChannel& c) { return static_cast<short>(POLLIN | (c.writeBlocked ? POLLOUT : 0)); };
        pollfd fds[4] = {{wakeRead_, POLLIN, 0},
                         {line_.fd, events(line_), 0},
                         {client_.fd, events(client_), 0},
                         {listener_.fd(), POLLIN, 0}};
        timespec wait{};
        const timespec* timeout = nullptr;  // idle: sleep until input or stop
        for (const SimChannel* c : {&line_, &client_}) {
            if (c->pending.empty() || c->writeBlocked) continue;
            const timespec due = toTimespec(std::max(c->pending.front().due - Clock::now(), Clock::duration::zero()));
            if (!timeout || due.tv_sec < wait.tv_sec || (due.tv_sec == wait.tv_sec && due.tv_nsec < wait.tv_nsec))
                wait = due;
            timeout = &wait;
        }
        if (ppoll(fds, 4, timeout, nullptr) < 0 && errno != EINTR) {
            log(std::string("liftdesk-sim: poll failed: ") + std::strerror(errno));
            return;
        }
        if (fds[0].revents) return;
        for (auto [channel, revents] : {std::pair<SimChannel*, short>{&line_, fds[1].revents}, {&client_, fds[2].revents}}) {
            if (!channel->open()) continue;
            if (revents & POLLOUT) channel->writeBlocked = false;
            if (revents & (POLLIN | POLLHUP | POLLERR)) receive(*channel);
        }
        // After the client's own input: a client that closed and connected again within one wake
        // finds its place free.
        if (fds[3].revents & POLLIN) acceptClient();
        if (!flushDue(line_)) return;
        flushDue(client_);
    }
}

void SimServer::acceptClient() {
    const int fd = accept4(listener_.fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;  // the client gave up before it was taken: nothing to do
    if (client_.open()) {
        // One client at a time, as a converter in TCP server mode: the second learns it at once.
        log("liftdesk-sim: refused " + peerText(fd) + ": already serving " + peerText(client_.fd));
        close(fd);
        return;
    }
    // Each answer leaves at once: without this, Nagle's wait for the client's delayed acknowledgement
    // holds every answer's tail back for tens of milliseconds, dwarfing the line time.
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    client_.fd = fd;
    if (options_.verbose) log("   client " + peerText(fd) + " connected");
}

void SimServer::dropClient(const char* why) {
    if (!client_.open()) return;
    if (options_.verbose) log("   client " + peerText(client_.fd) + " " + why);
    close(client_.fd);
    client_.reset();
}

void SimServer::receive(SimChannel& channel) {
    std::uint8_t chunk[256];
    ssize_t n;
    while ((n = read(channel.fd, chunk, sizeof chunk)) > 0) {
        const auto now = Clock::now();
        const auto requests = channel.stream.feed(chunk, static_cast<std::size_t>(n), now);
        if (options_.verbose)
            if (const std::size_t skipped = channel.stream.takeDiscarded())
                log("   skipped " + std::to_string(skipped) + " byte(s) that form no request");
        for (const auto& request : requests) answer(channel, request, now);
    }
    // A network client's end: it closed (0) or its connection broke; the terminal never ends.
    if (channel.socket && (n == 0 || (errno != EAGAIN && errno != EINTR))) dropClient("left");
}

void SimServer::answer(SimChannel& channel, const RequestFrame& request, Clock::time_point now) {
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
        if (const Result<Done> saved = saveState(snapshot); !saved)
            log("liftdesk-sim: cannot save the state to " + options_.statePath + ": " + fileErrorText(saved.error()));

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
    for (auto& chunk : scheduled.chunks) channel.pending.push_back(std::move(chunk));
}

bool SimServer::flushDue(SimChannel& channel) {
    const auto now = Clock::now();
    while (channel.open() && !channel.writeBlocked && !channel.pending.empty() && channel.pending.front().due <= now) {
        auto& bytes = channel.pending.front().bytes;
        // MSG_NOSIGNAL: a client that has gone must not end the unit with SIGPIPE.
        const ssize_t n = channel.socket ? send(channel.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                                         : write(channel.fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                // The reader's queue is full: wait until it makes room.
                channel.writeBlocked = errno == EAGAIN;
                continue;
            }
            if (channel.socket) {
                dropClient("left");
                return true;
            }
            log(std::string("liftdesk-sim: write failed: ") + std::strerror(errno));
            return false;
        }
        bytes.erase(bytes.begin(), bytes.begin() + n);
        if (bytes.empty()) channel.pending.pop_front();
    }
    return true;
}

}  // namespace liftdesk
