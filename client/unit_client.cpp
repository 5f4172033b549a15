#include "client/unit_client.h"

namespace liftdesk {

OperationResult UnitClient::run(const UnitOperation& op) {
    OperationResult result;
    const ExchangeResult exchanged = exchange_.exchange(op);
    if (!exchanged.answered) {
        result.error = exchanged.error;
        result.interrupted = exchanged.interrupted;
        return result;
    }
    const FrameMeaning& answer = exchanged.answer;
    if (!answer.valueProblem.empty()) {
        result.error = "the unit answered '" + operationLabel(op) + "' with " + answer.valueProblem;
        return result;
    }
    result.ok = true;
    result.answer = exchanged.frame;
    if (answer.value) result.value = *answer.value;
    return result;
}

}  // namespace liftdesk
