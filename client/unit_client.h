#pragma once
// Runs operations on the unit through a paired exchange and reads their answers: a floor or a
// setting's value for queries, a check of the acknowledgement for the rest.

#include <string>

#include "client/paired_exchange.h"
#include "protocol/unit_operation.h"

namespace liftdesk {

struct OperationResult {
    bool ok = false;
    std::string value;  // queries: the floor ("" for none) or the setting's value (name or seconds)
    std::string error;  // when not ok: why, for the user
    bool interrupted = false;
    FrameBytes answer{};  // when ok: the answer frame itself
};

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
