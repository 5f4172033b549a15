#pragma once
// The one encoder of requests: a unit operation becomes its eight-byte frame (port byte, composite
// address, packed floor, delete-all flags).

#include <optional>

#include "protocol/frames.h"
#include "protocol/unit_operation.h"

namespace liftdesk {

// The request of an operation; nullopt when its floor is empty or longer than five characters (a
// set operation's floor contributes the low four bits of each character, the digits unchecked).
std::optional<RequestFrame> encodeRequest(const UnitOperation& op);

}  // namespace liftdesk
