#pragma once
// The simulated unit on a pseudo-terminal and/or a TCP port: reads requests from whoever opens the
// link or connects (one network client at a time: another one is refused, its connection closed
// at once), answers them through the unit model with the configured faults and line speed, keeps
// the state file up to date. Serves on its own thread, waking only for input, due output or stop.

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "files/ini_file.h"
#include "sim/answer_scheduler.h"
#include "sim/garbage_spray.h"
#include "sim/pseudo_terminal.h"
#include "sim/sim_channel.h"
#include "sim/sim_io.h"
#include "sim/sim_options.h"
#include "sim/tcp_listener.h"
#include "sim/unit_model.h"

namespace liftdesk {

class SimServer {
public:
    // Receives whole lines without their line end: the verbose log and warnings about the state file.
    using LogSink = std::function<void(const std::string&)>;

    // An empty sink writes to standard error.
    explicit SimServer(SimOptions options, LogSink log = {});
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;
    ~SimServer() { stop(); }

    // Loads the state file (saving it once to prove it writable), opens the terminal pair and links
    // the path (with --link), listens (with --listen) and starts serving. False, with `error` set
    // and nothing left behind, on any failure; a state file that exists but cannot be read as a
    // whole is such a failure, and stays untouched.
    bool start(std::string& error);
    // Stops serving and removes the link; safe to call twice. Output not yet due is dropped.
    void stop();

    const std::string& terminalPath() const { return terminal_.terminalPath(); }
    // "tcp://HOST:PORT" with the port bound (the real one for port 0); empty without --listen.
    const std::string& listenName() const { return listener_.name(); }
    // A copy of the unit as it stands; any thread.
    UnitModel model() const;

private:
    void serve();
    void receive(SimChannel& channel);
    // With --unit-speed: whether bytes on this channel came at the unit's speed.
    bool heardAtUnitSpeed(const SimChannel& channel) const;
    void answer(SimChannel& channel, const RequestFrame& request, std::chrono::steady_clock::time_point now);
    bool flushDue(SimChannel& channel);
    void sprayDue();
    void acceptClient();
    void dropClient(const char* why);
    // When the client of the moment, silent since it last sent, is dropped (--idle-timeout).
    std::chrono::steady_clock::time_point idleDeadline() const;
    Result<Done> saveState(const UnitModel& model);
    void log(const std::string& line) const;

    SimOptions options_;
    LogSink log_;
    PseudoTerminal terminal_;
    TcpListener listener_;
    SimChannel line_{false};   // the pseudo-terminal
    SimChannel client_{true};  // the network client
    AnswerScheduler scheduler_;
    GarbageSpray spray_;
    IniDocument stateDoc_;

    mutable std::mutex modelMutex_;
    UnitModel model_;

    sim_io::ServeWait wait_;
    std::thread thread_;
};

}  // namespace liftdesk
