#include "sim/sim_server.h"

#include <cstdio>

#include "base/shown_name.h"
#include "files/file_failure_text.h"
#include "sim/frame_description.h"

namespace liftdesk {

namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

SimServer::SimServer(SimOptions options, LogSink log)
    : options_(std::move(options)), log_(std::move(log)), scheduler_(options_), spray_(options_.sprayGarbage, 20261215) {}

// Each line shown as every program shows a name (a state file or link named with a newline or an
// escape sequence stays on its line and never reaches the terminal as one).
void SimServer::log(const std::string& line) const {
    const std::string shown = shownName(line);
    if (log_)
        log_(shown);
    else
        std::fprintf(stderr, "%s\n", shown.c_str());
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
            error = "cannot read " + options_.statePath + ": " + fileFailureText(read.error());
            return false;
        }
        stateDoc_ = read ? read.value() : IniDocument();
        if (!model_.loadState(stateDoc_))
            log("liftdesk-sim: " + options_.statePath + " holds invalid values; they keep their defaults");
        if (const Result<Done> saved = saveState(model_); !saved) {
            error = "cannot write " + options_.statePath + ": " + fileFailureText(saved.error());
            return false;
        }
    }
    if (!wait_.open(error)) return false;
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
    spray_.start(Clock::now());
    thread_ = std::thread(&SimServer::serve, this);
    return true;
}

void SimServer::stop() {
    if (thread_.joinable()) {
        wait_.stop();
        thread_.join();
    }
    if (client_.open()) sim_io::closeFd(client_.fd, true);
    client_.reset();
    listener_.close();
    line_.reset();
    terminal_.close();
    wait_.close();
}

void SimServer::serve() {
    sim_io::preciseWaits();
    while (true) {
        // Unused places hold kNoFd, which the wait skips.
        sim_io::Watch watches[3] = {{line_.fd, line_.writeBlocked},
                                    {client_.fd, client_.writeBlocked},
                                    {listener_.fd()}};
        auto timeout = std::chrono::nanoseconds(-1);  // idle: sleep until input or stop
        // The wait ends at the earliest thing due.
        const auto wakeBy = [&](Clock::time_point dueAt) {
            const auto due = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::max(dueAt - Clock::now(), Clock::duration::zero()));
            if (timeout.count() < 0 || due < timeout) timeout = due;
        };
        for (const SimChannel* c : {&line_, &client_})
            if (!c->pending.empty() && !c->writeBlocked) wakeBy(c->pending.front().due);
        if (spray_.on()) wakeBy(spray_.due());
        // A client that has gone silent is dropped when its idle time is up.
        if (client_.open()) wakeBy(idleDeadline());
        switch (wait_.wait(watches, 3, timeout)) {
        case WaitEnd::Stopped: return;
        case WaitEnd::Failed: log("liftdesk-sim: poll failed: " + sim_io::lastErrorText()); return;
        case WaitEnd::Ready:
        case WaitEnd::TimedOut:
        case WaitEnd::Interrupted: break;
        }
        for (auto [channel, watch] : {std::pair<SimChannel*, const sim_io::Watch*>{&line_, &watches[0]}, {&client_, &watches[1]}}) {
            if (!channel->open()) continue;
            if (watch->output) channel->writeBlocked = false;
            if (watch->input) receive(*channel);
        }
        // After the client's own input: a client that closed and connected again within one wake
        // finds its place free.
        if (client_.open() && Clock::now() >= idleDeadline()) {
            log("liftdesk-sim: dropped " + peerText(client_.fd) + ": silent for " + std::to_string(options_.idleTimeoutS) +
                " s (--idle-timeout)");
            dropClient("dropped");
        }
        if (watches[2].input) acceptClient();
        sprayDue();
        if (!flushDue(line_)) return;
        flushDue(client_);
    }
}

void SimServer::sprayDue() {
    std::vector<std::uint8_t> burst = spray_.take(Clock::now());
    if (burst.empty()) return;
    for (SimChannel* channel : {&line_, &client_}) {
        // A reader that does not keep up is not queued for: what it cannot take is never made.
        if (!channel->open() || channel->writeBlocked || channel->pending.size() > 4) continue;
        channel->pending.push_back({Clock::now(), burst});
    }
}

void SimServer::acceptClient() {
    const sim_io::SimFd fd = sim_io::acceptClient(listener_.fd());
    if (fd == sim_io::kNoFd) return;  // the client gave up before it was taken: nothing to do
    if (client_.open()) {
        // One client at a time, as a converter in TCP server mode: the second learns it at once.
        log("liftdesk-sim: refused " + peerText(fd) + ": already serving " + peerText(client_.fd));
        sim_io::closeFd(fd, true);
        return;
    }
    client_.fd = fd;
    client_.lastHeard = Clock::now();
    if (options_.verbose) log("   client " + peerText(fd) + " connected");
}

std::chrono::steady_clock::time_point SimServer::idleDeadline() const {
    return client_.lastHeard + std::chrono::seconds(options_.idleTimeoutS);
}

void SimServer::dropClient(const char* why) {
    if (!client_.open()) return;
    if (options_.verbose) log("   client " + peerText(client_.fd) + " " + why);
    sim_io::closeFd(client_.fd, true);
    client_.reset();
}

void SimServer::receive(SimChannel& channel) {
    std::uint8_t chunk[256];
    long n;
    bool drained = false;  // a read came short: nothing more is queued, no read to EAGAIN needed
    while (!drained && (n = sim_io::readSome(channel.fd, channel.socket, chunk, sizeof chunk)) > 0) {
        drained = static_cast<std::size_t>(n) < sizeof chunk;
        if (!heardAtUnitSpeed(channel)) {
            if (options_.verbose) log("   " + std::to_string(n) + " byte(s) at a wrong speed: garbled, not answered");
            continue;
        }
        const auto now = Clock::now();
        channel.lastHeard = now;
        const auto requests = channel.stream.feed(chunk, static_cast<std::size_t>(n), now);
        if (options_.verbose)
            if (const std::size_t skipped = channel.stream.takeDiscarded())
                log("   skipped " + std::to_string(skipped) + " byte(s) that form no request");
        for (const auto& request : requests) answer(channel, request, now);
    }
    // A network client's end: it closed (0) or its connection broke; the terminal never ends.
    if (!drained && channel.socket && (n == 0 || !sim_io::wouldBlock())) dropClient("left");
}

// A network client's line has its speed set at the converter.
bool SimServer::heardAtUnitSpeed(const SimChannel& channel) const {
    return options_.unitSpeed == 0 || channel.socket || sim_io::terminalRunsAt(channel.fd, options_.unitSpeed);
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
            log("liftdesk-sim: cannot save the state to " + options_.statePath + ": " + fileFailureText(saved.error()));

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
    // Held back, an answer leaves with the request that many requests later, before that one's own.
    channel.held.push_back(std::move(scheduled.chunks));
    while (channel.held.size() > static_cast<std::size_t>(options_.holdAnswers)) {
        for (auto& chunk : channel.held.front()) channel.pending.push_back(std::move(chunk));
        channel.held.pop_front();
    }
}

bool SimServer::flushDue(SimChannel& channel) {
    const auto now = Clock::now();
    while (channel.open() && !channel.writeBlocked && !channel.pending.empty() && channel.pending.front().due <= now) {
        auto& bytes = channel.pending.front().bytes;
        const long n = sim_io::writeSome(channel.fd, channel.socket, bytes.data(), bytes.size());
        if (n < 0) {
            if (sim_io::wouldBlock()) {
                // The reader's queue is full: wait until it makes room (an interruption just retries).
                channel.writeBlocked = true;
                continue;
            }
            if (channel.socket) {
                dropClient("left");
                return true;
            }
            log("liftdesk-sim: write failed: " + sim_io::lastErrorText());
            return false;
        }
        bytes.erase(bytes.begin(), bytes.begin() + n);
        if (bytes.empty()) channel.pending.pop_front();
    }
    return true;
}

}  // namespace liftdesk
