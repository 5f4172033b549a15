#include "client/unit_client.h"

namespace liftdesk {

OperationResult UnitClient::run(const UnitOperation& op) {
    OperationResult result;
    const ExchangeResult exchanged = exchange_.exchange(op);
    if (!exchanged.answered) {
        result.error = exchanged.error;
        return result;
    }
    const FrameMeaning& answer = exchanged.answer;
    if (!answer.valueProblem.empty()) {
        result.error = "the unit answered '" + operationLabel(op) + "' with " + answer.valueProblem;
        return result;
    }
    if (op.kind == UnitOperation::Kind::SetSetting && answer.op.hasParam && answer.op.param != op.param) {
        result.error = "the unit acknowledged '" + operationLabel(answer.op) + "' instead of '" + operationLabel(op) + "'";
        return result;
    }
    result.ok = true;
    if (answer.value) result.value = *answer.value;
    return result;
}

}  // namespace liftdesk
