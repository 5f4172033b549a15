#pragma once
// The window's "Find unit": the unit finder (client/unit_finder.h) run on a thread of its own, so
// the window never waits for a port. Progress and the end are told through callbacks on the
// search's threads (they must not block); Cancel ends each port after the wait in hand.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/unit_finder.h"
#include "session/task_thread.h"

namespace liftdesk {

class UnitSearchJob {
public:
    struct Events {
        std::function<void(const std::string& port, long speed)> trying;  // any port's thread
        // Last call, on the job's thread: the findings, and for each the floor of port 1 read where
        // a unit answered (nullopt where none answered or the floor went unread).
        std::function<void(std::vector<PortFinding>, std::vector<std::optional<std::string>>)> finished;
    };

    // Starts searching `ports` at once.
    UnitSearchJob(SearchLineOpener opener, UnitSearchOptions options, std::vector<std::string> ports, Events events);
    ~UnitSearchJob();  // cancels and waits
    UnitSearchJob(const UnitSearchJob&) = delete;
    UnitSearchJob& operator=(const UnitSearchJob&) = delete;

    void cancel() { cancel_ = true; }
    bool cancelled() const { return cancel_.load(); }

private:
    std::atomic<bool> cancel_{false};
    TaskThread thread_;  // last: it ends first
};

// What tells a unit found apart from another beside its port function: the floor of its port 1,
// read with one query on the port and at the speed where it answered (nothing is written).
// nullopt when the line cannot be opened again or the unit does not answer.
std::optional<std::string> readPort1Floor(const SearchLineOpener& opener, const PortFinding& found, int waitMs);

// The findings of the ports where a unit answered, in the order searched.
std::vector<PortFinding> answeredFindings(const std::vector<PortFinding>& findings);

}  // namespace liftdesk
