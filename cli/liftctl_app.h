#pragma once
// liftctl as a function of its arguments: parses, runs one command, writes results and errors to
// the streams it is given and returns the exit status. The line is opened through a factory, so
// tests can run every command against a fake unit.

#include <atomic>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "client/paired_exchange.h"
#include "client/unit_profile.h"
#include "client/transport.h"
#include "client/site_status.h"
#include "client/unit_finder.h"
#include "transport/serial_port_list.h"
#include "transport/line.h"

namespace liftdesk {

constexpr int kExitSuccess = 0;
constexpr int kExitDeviceFailure = 1;  // no answer, a value that differs, a file that cannot be written
constexpr int kExitUsage = 2;          // refused before anything was sent (apply: before anything was written)
constexpr int kExitInterrupted = 130;  // apply stopped by SIGINT or SIGTERM, as a shell reports Ctrl-C

struct LiftctlEnvironment {
    using TransportOpener =
        std::function<std::unique_ptr<Transport>(const std::string& device, long baud, OpenersLook look, std::string& error)>;

    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
    // Flushes and closes the output once the command has run: the system's error number of the
    // first write to `out` that failed, 0 when all went out. Empty: only the stream's state counts.
    std::function<int()> finishOutput;
    // Where apply asks before writing; it asks only when `in` is a terminal someone can answer at.
    std::istream* in = nullptr;
    bool inIsTerminal = false;
    const char* portFromEnvironment = nullptr;   // LIFTDESK_PORT
    TransportOpener openTransport;
    std::function<std::vector<SerialPortEntry>()> listPorts;  // liftctl ports
    SearchLineOpener openSearchLine;                           // liftctl find
    SearchPortIdentity searchPortIdentity;                     // liftctl find and site: one device, one line
    SiteLineOpener openSiteLine;                               // liftctl site: each unit's line, read-only
    std::function<std::string()> now;                          // site report: "2026-12-18 14:03", local time
    const std::atomic<bool>* interrupted = nullptr;  // monitor runs until it is set; apply and find stop then
    // Makes Ctrl-C set `interrupted` instead of ending the program: called by monitor and find, and
    // by apply once its profile is read and checked (before that nothing was sent, so ending at once
    // is right).
    std::function<void()> catchInterrupts;
    PairedExchange::Clock clock;                     // empty: the steady clock
};

class LiftctlApp {
public:
    explicit LiftctlApp(LiftctlEnvironment env) : env_(std::move(env)) {}

    // `args` without the program name.
    int run(const std::vector<std::string>& args);

private:
    int runCommand();
    // The command's name in a --json object: "get", "dump", ...; for a line not understood, the
    // command `args` names, or "usage".
    std::string commandName(const std::vector<std::string>& args) const;
    // The status once the output is flushed: a write that failed makes a success a failure (1).
    int finishOutput(int status);
    int usageError(const std::string& message);
    int deviceError(const std::string& message);
    struct Session;
    // nullptr, with the exit status set and the reason on the error stream, when the device will not open.
    std::unique_ptr<Transport> openLine(int& status);
    // Commands that only ask the unit (get, dump) look for a program reading the same port only
    // when an answer fails to come: the look walks every process. Those that write or listen
    // refuse such a port before opening it.
    OpenersLook openersLook() const;
    std::unique_ptr<Session> openSession(int& status);

    int runOperation();
    int runDump();
    int runApply();
    // At a terminal: the plan, then a question (default no); elsewhere: goes ahead only when the
    // apply deletes nothing the unit holds. kExitSuccess to go ahead, else the exit status.
    int confirmApply(Session& session, const std::string& file, const UnitProfile& profile);
    int runMonitor();
    int runEncode();
    int runDecode();
    int runPorts();
    int runFind();
    int runSite();

    LiftctlEnvironment env_;
    CommandLine line_;
};

}  // namespace liftdesk
