#pragma once
// Finding the unit: which port it is on and at which line speed it answers. Every port is tried
// at each speed in turn, with one read-only query per speed (the port function), so a unit found
// is left exactly as it was. A port is opened once and changes speed while open. The ports are
// searched by a bounded pool of workers (kSearchWorkers), so a search of N ports waits about
// ceil(N / workers) x speeds x wait and never holds more than that many threads and open lines.
// The lines are opened through a factory, so the search runs over serial ports, network
// converters or fakes alike.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "client/transport.h"

namespace liftdesk {

// The speeds of the window's speed list, in its order; a search tries kDefaultLineSpeed first.
inline constexpr long kLineSpeeds[] = {1200, 4800, 9600, 19200, 38400, 115200};
inline constexpr long kDefaultLineSpeed = 9600;

// The window's speeds, kDefaultLineSpeed first and the others in the list's order.
std::vector<long> searchSpeeds();

// How many ports are searched at once at most.
inline constexpr int kSearchWorkers = 32;

// A line opened for the search. `speedApplies` is false for a line whose speed is set elsewhere
// (a converter in raw TCP mode): it is tried once, whatever the speeds. `changeSpeed` puts the open line
// at another speed, dropping what the old one left (BadSpeed: not this one); unset, or failing
// otherwise, the line is closed and opened again at the next speed.
struct SearchLine {
    std::unique_ptr<Transport> transport;
    bool speedApplies = true;
    std::function<Result<Done>(long speed)> changeSpeed{};
};

// Opens `port` at `speed`. Fails as a line's Open does: InUse (holder: who has it) for a port
// another program holds, NotSerial or OwnTerminal for a terminal that is no serial port, BadSpeed
// for a speed the port cannot take, any other code when the port cannot be used at all.
using SearchLineOpener = std::function<Result<SearchLine>(const std::string& port, long speed)>;

// What a port name leads to, so that one device given under two names is searched once: the same
// text for the same device. Unset: the name itself.
using SearchPortIdentity = std::function<std::string(const std::string& port)>;

struct PortFinding {
    enum class Kind {
        Answered,  // speed: where the unit answered; portFunction: its value ("set-floor")
        NoAnswer,  // opened at every speed, nothing answered
        Busy,      // held by another program (error.holder), left alone
        Skipped,   // a terminal or no serial port at all: nothing was sent
        Failed,    // could not be opened, or a tcp:// converter speaks Telnet (error says why)
        Cancelled, // stopped before every speed was tried
        NotSent,   // opened, but the line took no query (flow control or a stalled line): error
    };
    std::string port;
    Kind kind = Kind::NoAnswer;
    long speed = 0;            // Answered: the speed; 0 for a line whose speed is set elsewhere
    std::string portFunction;  // Answered
    Error error{};             // Busy, Skipped, Failed, NotSent (RequestUnsent, cause: why)
};

struct UnitSearchOptions {
    std::vector<long> speeds = searchSpeeds();
    int waitMs = 500;  // the wait for the answer at each speed; each speed gets one query
    int workers = kSearchWorkers;  // ports searched at once at most
};

class UnitFinder {
public:
    struct Events {
        // Called on a worker thread as a port starts on a speed; must not block.
        std::function<void(const std::string& port, long speed)> trying;
        // Called on a worker thread once a port's finding is known; must not block.
        std::function<void(const PortFinding& finding)> found;
    };

    UnitFinder(SearchLineOpener opener, UnitSearchOptions options, SearchPortIdentity identity = {});

    // Searches every port on the pool's workers and returns the findings in the order of `ports`.
    // A name given again is searched and reported once; another name of a device already given
    // is searched once too, and reported with the same finding under its own name. Once `stop` is
    // set (it may be null), each port ends after the wait in hand and the ports not started are
    // reported as stopped.
    std::vector<PortFinding> search(const std::vector<std::string>& ports, const std::atomic<bool>* stop,
                                    const Events& events = {}) const;

    // One port, on the caller's thread.
    PortFinding searchPort(const std::string& port, const std::atomic<bool>* stop, const Events& events = {}) const;

private:
    SearchLineOpener opener_;
    UnitSearchOptions options_;
    SearchPortIdentity identity_;
};

// Whether any port answered.
bool anyAnswered(const std::vector<PortFinding>& findings);

}  // namespace liftdesk
