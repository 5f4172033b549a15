/*
 * Runs a port search on its own thread, so both callbacks arrive there and not on the creator's
 * thread.
 */
#include "window/unit_search_job.h"

namespace liftdesk {

UnitSearchJob::UnitSearchJob(SearchLineOpener opener, UnitSearchOptions options, std::vector<std::string> ports,
                             Events events) {
    thread_ = std::thread([this, opener = std::move(opener), options = std::move(options), ports = std::move(ports),
                           events = std::move(events)] {
        UnitFinder::Events portEvents;
        portEvents.trying = events.trying;
        std::vector<PortFinding> findings = UnitFinder(opener, options).search(ports, &cancel_, portEvents);
        // Also reached after a cancel, with whatever findings the search returned.
        if (events.finished) events.finished(std::move(findings));
    });
}

UnitSearchJob::~UnitSearchJob() {
    // Set before the join so the search can stop early; the join keeps cancel_ alive while the
    // thread still reads it.
    cancel_ = true;
    if (thread_.joinable()) thread_.join();
}

std::vector<PortFinding> answeredFindings(const std::vector<PortFinding>& findings) {
    std::vector<PortFinding> answered;
    for (const PortFinding& finding : findings)
        if (finding.kind == PortFinding::Kind::Answered) answered.push_back(finding);
    return answered;
}

}  // namespace liftdesk
