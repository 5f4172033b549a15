#include "client/unit_finder.h"

#include <thread>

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

UnitFinder::UnitFinder(SearchLineOpener opener, UnitSearchOptions options)
    : opener_(std::move(opener)), options_(std::move(options)) {}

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

    bool openedOnce = false;
    for (const long speed : options_.speeds) {
        if (stopped()) {
            finding.kind = PortFinding::Kind::Cancelled;
            return done();
        }
        if (events.trying) events.trying(port, speed);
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
        openedOnce = true;
        SearchLine& line = opened.value();
        PairedExchange exchange(*line.transport, options_.waitMs, 0);
        exchange.stopWhen(stop);
        UnitClient client(exchange);
        const OperationResult answer = client.run(query);
        if (answer) {
            finding.kind = PortFinding::Kind::Answered;
            finding.speed = line.speedApplies ? speed : 0;
            finding.portFunction = answer.value().value;
            finding.error = Error{};
            return done();
        }
        if (answer.error().code == ErrorCode::Interrupted) {
            finding.kind = PortFinding::Kind::Cancelled;
            return done();
        }
        if (!line.speedApplies) break;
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
    std::vector<PortFinding> findings(ports.size());
    std::vector<std::thread> threads;
    threads.reserve(ports.size());
    for (std::size_t i = 0; i < ports.size(); ++i)
        threads.emplace_back([this, &findings, &ports, i, stop, &events] { findings[i] = searchPort(ports[i], stop, events); });
    for (std::thread& thread : threads) thread.join();
    return findings;
}

bool anyAnswered(const std::vector<PortFinding>& findings) {
    for (const PortFinding& finding : findings)
        if (finding.kind == PortFinding::Kind::Answered) return true;
    return false;
}

}  // namespace liftdesk
