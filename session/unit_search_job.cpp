/*
 * Searches the ports on a background thread, then reads one floor value from each unit that
 * answered. The constructor posts the whole search as one task, whose outcome leaves through
 * finished, with floors[i] belonging to findings[i]. The destructor raises the cancel flag and
 * waits for that task.
 */
#include "session/unit_search_job.h"

#include "client/paired_exchange.h"
#include "client/unit_client.h"

namespace liftdesk {

UnitSearchJob::UnitSearchJob(SearchLineOpener opener, UnitSearchOptions options, std::vector<std::string> ports,
                             Events events) {
    thread_.post([this, opener = std::move(opener), options = std::move(options), ports = std::move(ports),
                           events = std::move(events)] {
        UnitFinder::Events portEvents;
        portEvents.trying = events.trying;
        std::vector<PortFinding> findings = UnitFinder(opener, options).search(ports, &cancel_, portEvents);
        // The units found are read at once, each on a thread of its own: one answer wait in all.
        std::vector<std::optional<std::string>> floors(findings.size());
        std::vector<std::thread> readers;
        // Cancelling keeps further readers from starting; finished still runs, with the floors not
        // read left nullopt.
        for (std::size_t i = 0; i < findings.size() && !cancel_.load(); ++i)
            if (findings[i].kind == PortFinding::Kind::Answered)
                readers.emplace_back([&, i] { floors[i] = readPort1Floor(opener, findings[i], options.waitMs); });
        // Readers use findings and floors by reference, so all must end before both are moved
        // away.
        for (std::thread& reader : readers) reader.join();
        if (events.finished) events.finished(std::move(findings), std::move(floors));
    });
}

UnitSearchJob::~UnitSearchJob() {
    cancel_ = true;
    // Without this wait, the destructor of thread_ could drop the task unrun, and finished would
    // never be called.
    thread_.drain();
}

std::optional<std::string> readPort1Floor(const SearchLineOpener& opener, const PortFinding& found, int waitMs) {
    // A finding without a speed above 0 is opened at kDefaultLineSpeed.
    Result<SearchLine> line = opener(found.port, found.speed > 0 ? found.speed : kDefaultLineSpeed);
    if (!line || !line.value().transport) return std::nullopt;
    PairedExchange exchange(*line.value().transport, waitMs, 0);
    UnitClient client(exchange);
    const OperationResult floor = client.run(UnitOperation::getFloor(1));
    if (!floor) return std::nullopt;
    return floor.value().value;
}

std::vector<PortFinding> answeredFindings(const std::vector<PortFinding>& findings) {
    std::vector<PortFinding> answered;
    for (const PortFinding& finding : findings)
        if (finding.kind == PortFinding::Kind::Answered) answered.push_back(finding);
    return answered;
}

}  // namespace liftdesk
