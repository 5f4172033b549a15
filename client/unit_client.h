#pragma once
// Runs operations on the unit through a paired exchange and reads their answers: a floor or a
// setting's value for queries, a check of the acknowledgement for the rest.

#include <string>

#include "base/result.h"
#include "client/paired_exchange.h"
#include "protocol/unit_operation.h"

namespace liftdesk {

struct OperationAnswer {
    std::string value;    // queries: the floor ("" for none) or the setting's value (name or seconds)
    FrameBytes answer{};  // the answer frame itself
};

// The answer, or the exchange's Error, or AnswerUnreadable (detail: how the answer's value reads).
using OperationResult = Result<OperationAnswer>;

class UnitClient {
public:
    explicit UnitClient(PairedExchange& exchange) : exchange_(exchange) {}

    // Fails when the unit does not answer (an acknowledgement of another port, floor or value is no
    // answer: the exchange passes it over) or answers with a value that names nothing.
    OperationResult run(const UnitOperation& op);

private:
    PairedExchange& exchange_;
};

}  // namespace liftdesk
