#pragma once
// Finding the unit: which port it is on and at which line speed it answers. Every port is tried
// at each speed in turn (the ports in parallel, a thread each), with one read-only query per speed
// (the port function), so a unit found is left exactly as it was. The lines are opened through a
// factory, so the search runs over serial ports, network converters or fakes alike.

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

// A line opened for the search. `speedApplies` is false for a line whose speed is set elsewhere
// (a network converter): it is tried once, whatever the speeds.
struct SearchLine {
    std::unique_ptr<Transport> transport;
    bool speedApplies = true;
};

// Opens `port` at `speed`. Fails as a line's Open does: InUse (holder: who has it) for a port
// another program holds, NotSerial or OwnTerminal for a terminal that is no serial port, BadSpeed
// for a speed the port cannot take, any other code when the port cannot be used at all.
using SearchLineOpener = std::function<Result<SearchLine>(const std::string& port, long speed)>;

struct PortFinding {
    enum class Kind {
        Answered,  // speed: where the unit answered; portFunction: its value ("set-floor")
        NoAnswer,  // opened at every speed, nothing answered
        Busy,      // held by another program (error.holder), left alone
        Skipped,   // a terminal, not a serial port: nothing was sent
        Failed,    // could not be opened (error says why)
        Cancelled, // stopped before every speed was tried
    };
    std::string port;
    Kind kind = Kind::NoAnswer;
    long speed = 0;            // Answered: the speed; 0 for a line whose speed is set elsewhere
    std::string portFunction;  // Answered
    Error error{};             // Busy, Skipped, Failed
};

struct UnitSearchOptions {
    std::vector<long> speeds = searchSpeeds();
    int waitMs = 500;  // the wait for the answer at each speed; each speed gets one query
};

class UnitFinder {
public:
    struct Events {
        // Called on a port's thread as it starts on a speed; must not block.
        std::function<void(const std::string& port, long speed)> trying;
        // Called on a port's thread once a port's finding is known; must not block.
        std::function<void(const PortFinding& finding)> found;
    };

    UnitFinder(SearchLineOpener opener, UnitSearchOptions options);

    // Searches every port, each on a thread of its own, and returns the findings in the order of
    // `ports`. Once `stop` is set (it may be null), each port ends after the wait in hand.
    std::vector<PortFinding> search(const std::vector<std::string>& ports, const std::atomic<bool>* stop,
                                    const Events& events = {}) const;

    // One port, on the caller's thread.
    PortFinding searchPort(const std::string& port, const std::atomic<bool>* stop, const Events& events = {}) const;

private:
    SearchLineOpener opener_;
    UnitSearchOptions options_;
};

// Whether any port answered.
bool anyAnswered(const std::vector<PortFinding>& findings);

}  // namespace liftdesk
