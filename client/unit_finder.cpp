#include "client/unit_finder.h"

#include "client/worker_pool.h"

#include <algorithm>
#include <map>
#include <optional>
#include <system_error>

#include "client/paired_exchange.h"
#include "client/unit_client.h"
#include "protocol/unit_operation.h"
#include "protocol/unit_settings.h"

namespace liftdesk {

std::vector<long> searchSpeeds() {
    std::vector<long> speeds{kDefaultLineSpeed};
    for (const long speed : kLineSpeeds)
        if (speed != kDefaultLineSpeed) speeds.push_back(speed);
    return speeds;
}

UnitFinder::UnitFinder(SearchLineOpener opener, UnitSearchOptions options, SearchPortIdentity identity)
    : opener_(std::move(opener)), options_(std::move(options)), identity_(std::move(identity)) {}

PortFinding UnitFinder::searchPort(const std::string& port, const std::atomic<bool>* stop, const Events& events) const {
    PortFinding finding;
    finding.port = port;
    // The query changes nothing in the unit: the port function, asked for, not set.
    const UnitOperation query = UnitOperation::getSetting(*findSetting("function"));
    const auto stopped = [stop] { return stop && stop->load(); };
    const auto done = [&]() -> PortFinding {
        if (events.found) events.found(finding);
        return finding;
    };

    std::optional<SearchLine> line;  // open from the first speed it took to the end
    bool openedOnce = false;
    for (const long speed : options_.speeds) {
        if (stopped()) {
            finding.kind = PortFinding::Kind::Cancelled;
            return done();
        }
        if (line && !line->speedApplies) break;  // tried once: its speed is set elsewhere
        if (events.trying) events.trying(port, speed);
        if (line) {
            // The open line at the next speed: no close, no new open, no second look for holders.
            const Result<Done> changed = line->changeSpeed ? line->changeSpeed(speed) : Result<Done>(Error{});
            if (!changed && changed.error().code == ErrorCode::BadSpeed) continue;
            if (!changed) line.reset();  // cannot change while open: opened again below
        }
        if (!line) {
            Result<SearchLine> opened = opener_(port, speed);
            if (!opened) {
                finding.error = opened.error();
                switch (finding.error.code) {
                case ErrorCode::BadSpeed: continue;  // this port cannot take this speed; the next may do
                case ErrorCode::InUse: finding.kind = PortFinding::Kind::Busy; break;
                case ErrorCode::NotSerial:
                case ErrorCode::OwnTerminal: finding.kind = PortFinding::Kind::Skipped; break;
                default: finding.kind = PortFinding::Kind::Failed; break;
                }
                return done();
            }
            line = std::move(opened.value());
            openedOnce = true;
        }
        PairedExchange exchange(*line->transport, options_.waitMs, 0);
        exchange.stopWhen(stop);
        UnitClient client(exchange);
        const OperationResult answer = client.run(query);
        if (answer) {
            finding.kind = PortFinding::Kind::Answered;
            finding.speed = line->speedApplies ? speed : 0;
            finding.portFunction = answer.value().value;
            finding.error = Error{};
            return done();
        }
        if (answer.error().code == ErrorCode::Interrupted) {
            finding.kind = PortFinding::Kind::Cancelled;
            return done();
        }
        // A line that takes no query at one speed takes none at the next: its output is held.
        if (answer.error().code == ErrorCode::RequestUnsent) {
            finding.kind = answer.error().cause == ErrorCode::WriteTimedOut ? PortFinding::Kind::NotSent
                                                                           : PortFinding::Kind::Failed;
            finding.error = answer.error();
            if (finding.kind == PortFinding::Kind::Failed) finding.error = Error{answer.error().cause, 0, port};
            return done();
        }
    }
    // Every speed the port could take was tried; a port that took none of them failed with BadSpeed.
    if (openedOnce) {
        finding.kind = PortFinding::Kind::NoAnswer;
        finding.error = Error{ErrorCode::NoAnswer};
    } else {
        finding.kind = PortFinding::Kind::Failed;
    }
    return done();
}

std::vector<PortFinding> UnitFinder::search(const std::vector<std::string>& ports, const std::atomic<bool>* stop,
                                            const Events& events) const {
    // Each device once: a name given again is dropped, another name of a device given before
    // takes that device's finding.
    std::vector<std::string> names;           // each name once, in the order given
    std::vector<std::size_t> searchedAs;      // per name: the index of the search that answers for it
    std::vector<std::string> searched;        // the ports actually searched
    std::map<std::string, std::size_t> byIdentity;
    for (const std::string& port : ports) {
        if (std::find(names.begin(), names.end(), port) != names.end()) continue;
        names.push_back(port);
        const std::string identity = identity_ ? identity_(port) : port;
        const auto known = byIdentity.emplace(identity, searched.size());
        if (known.second) searched.push_back(port);
        searchedAs.push_back(known.first->second);
    }

    std::vector<PortFinding> found(searched.size());
    runOnWorkers(searched.size(), options_.workers, [&](std::size_t i) {
        if (stop && stop->load()) {
            found[i].port = searched[i];
            found[i].kind = PortFinding::Kind::Cancelled;
            if (events.found) events.found(found[i]);
            return;
        }
        found[i] = searchPort(searched[i], stop, events);
    });

    std::vector<PortFinding> findings;
    findings.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        PortFinding finding = found[searchedAs[i]];
        finding.port = names[i];
        findings.push_back(std::move(finding));
    }
    return findings;
}

bool anyAnswered(const std::vector<PortFinding>& findings) {
    for (const PortFinding& finding : findings)
        if (finding.kind == PortFinding::Kind::Answered) return true;
    return false;
}

}  // namespace liftdesk
