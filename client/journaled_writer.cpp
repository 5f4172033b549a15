#include "client/journaled_writer.h"

#include "client/unit_profile.h"

namespace liftdesk {

WriteOutcome outcomeOf(const OperationResult& result) {
    if (result) return WriteOutcome::Acknowledged;
    const Error& e = result.error();
    // No attempt of the request left the line: the unit never saw it.
    const bool neverLeft = e.code == ErrorCode::RequestUnsent ||
                           (e.code == ErrorCode::Interrupted && e.attempts == 0 && e.unsent >= 1);
    return neverLeft ? WriteOutcome::Refused : WriteOutcome::Unknown;
}

OperationResult JournaledWriter::write(const UnitOperation& op) {
    sentLast_ = false;
    const bool backup = journal_.start().backup;
    std::vector<JournalChange> changes;
    auto change = [&](const UnitItem& item, std::optional<std::string> before, std::string written) {
        JournalChange c;
        c.item = item;
        c.before = std::move(before);
        c.written = std::move(written);
        c.label = operationLabel(op);
        changes.push_back(std::move(c));
    };
    auto readItem = [&](const UnitOperation& query, std::optional<std::string>& value) -> std::optional<Error> {
        if (!backup) return std::nullopt;
        OperationResult read = client_.run(query);
        if (!read) return read.error();
        value = std::move(read.value().value);
        return std::nullopt;
    };

    if (op.kind == UnitOperation::Kind::DeleteAll) {
        if (!backup) {
            change({kWholeUnitSection, kWholeUnitKey}, std::nullopt, "");
        } else {
            // Every floor and extension floor the unit holds goes: each is read first.
            std::vector<UnitOperation> queries;
            for (int port = 1; port <= kPortCount; ++port) queries.push_back(UnitOperation::getFloor(port));
            for (int id = 1; id <= kExtensionIdCount; ++id)
                for (int port = 1; port <= kPortCount; ++port) queries.push_back(UnitOperation::getExt(id, port));
            for (const UnitOperation& query : queries) {
                std::optional<std::string> before;
                if (std::optional<Error> failed = readItem(query, before)) return *failed;
                const UnitItem item = query.kind == UnitOperation::Kind::GetFloor
                                          ? UnitItem{kFloorsSection, portKey(query.port)}
                                          : UnitItem{kExtensionsSection, extensionKey(query.extensionId, query.port)};
                change(item, std::move(before), "");
            }
        }
        return send(op, changes);
    }
    const std::optional<UnitItem> item = itemWritten(op);
    if (!item) {
        sentLast_ = true;
        return client_.run(op);  // a query changes nothing
    }
    std::optional<std::string> before;
    if (backup) {
        if (std::optional<Error> failed = readItem(*itemQuery(*item), before)) return *failed;
    }
    change(*item, std::move(before), valueWritten(op));
    return send(op, changes);
}

OperationResult JournaledWriter::write(const UnitOperation& op, const std::string& before) {
    sentLast_ = false;
    const std::optional<UnitItem> item = itemWritten(op);
    if (!item) return write(op);
    JournalChange c;
    c.item = *item;
    c.before = before;
    c.written = valueWritten(op);
    c.label = operationLabel(op);
    return send(op, {c});
}

OperationResult JournaledWriter::send(const UnitOperation& op, const std::vector<JournalChange>& changes) {
    const Result<int> request = journal_.recordRequest(changes);
    if (!request) return request.error();
    sentLast_ = true;
    OperationResult result = client_.run(op);
    // A journal that fails now leaves the change without its outcome, which reads as unknown (the
    // undo then takes either value); the next write's record fails in its turn, before it is sent.
    (void)journal_.recordOutcome(request.value(), outcomeOf(result));
    return result;
}

}  // namespace liftdesk
