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

JournalChange changeOf(const UnitOperation& write, std::optional<std::string> before) {
    JournalChange change;
    change.item = itemWritten(write).value_or(UnitItem{kWholeUnitSection, kWholeUnitKey});
    change.before = std::move(before);
    change.written = valueWritten(write);
    change.label = operationLabel(write);
    return change;
}

OperationResult JournaledWriter::write(const UnitOperation& op) {
    sentLast_ = false;
    const bool backup = journal_.start().backup;
    std::vector<JournalChange> changes;
    auto readItem = [&](const UnitOperation& query, std::optional<std::string>& value) -> std::optional<Error> {
        if (!backup) return std::nullopt;
        OperationResult read = client_.run(query);
        if (!read) return read.error();
        value = std::move(read.value().value);
        return std::nullopt;
    };

    if (op.kind == UnitOperation::Kind::DeleteAll) {
        if (!backup) {
            changes.push_back(changeOf(op, std::nullopt));
        } else {
            // Every floor and extension floor the unit holds goes: each is read first, and each is
            // a change of this one request (a delete of that floor, as the journal names it).
            std::vector<UnitOperation> deletes;
            for (int port = 1; port <= kPortCount; ++port) deletes.push_back(UnitOperation::deleteFloor(port));
            for (int id = 1; id <= kExtensionIdCount; ++id)
                for (int port = 1; port <= kPortCount; ++port) deletes.push_back(UnitOperation::deleteExt(id, port));
            for (const UnitOperation& one : deletes) {
                std::optional<std::string> before;
                if (std::optional<Error> failed = readItem(*itemQuery(*itemWritten(one)), before)) return *failed;
                JournalChange change = changeOf(one, std::move(before));
                change.label = operationLabel(op);
                changes.push_back(std::move(change));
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
    if (std::optional<Error> failed = readItem(*itemQuery(*item), before)) return *failed;
    changes.push_back(changeOf(op, std::move(before)));
    return send(op, changes);
}

OperationResult JournaledWriter::write(const UnitOperation& op, const std::string& before) {
    sentLast_ = false;
    if (!itemWritten(op)) return write(op);
    return send(op, {changeOf(op, before)});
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
