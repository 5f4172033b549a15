/*
 * Passes one operation to the paired exchange and turns the outcome into a value with its frame,
 * or an Error.
 */
#include "client/unit_client.h"

namespace liftdesk {

OperationResult UnitClient::run(const UnitOperation& op) {
    ExchangeResult exchanged = exchange_.exchange(op);
    if (!exchanged) return exchanged.error();
    const FrameMeaning& answer = exchanged.value().answer;
    // An answer whose value cannot be read fails here, so it never passes for an empty floor.
    if (!answer.valueProblem.empty()) {
        return Error::request(ErrorCode::AnswerUnreadable, operationLabel(op)).withDetail(answer.valueProblem);
    }
    return OperationAnswer{answer.value.value_or(std::string()), exchanged.value().frame};
}

}  // namespace liftdesk
