#include "client/unit_client.h"

namespace liftdesk {

OperationResult UnitClient::run(const UnitOperation& op) {
    ExchangeResult exchanged = exchange_.exchange(op);
    if (!exchanged) return exchanged.error();
    const FrameMeaning& answer = exchanged.value().answer;
    if (!answer.valueProblem.empty()) {
        Error unreadable{ErrorCode::AnswerUnreadable};
        unreadable.subject = operationLabel(op);
        unreadable.detail = answer.valueProblem;
        return unreadable;
    }
    return OperationAnswer{answer.value.value_or(std::string()), exchanged.value().frame};
}

}  // namespace liftdesk
