#pragma once
// Turns a checked operation into its request frame with the protocol's RequestBuilder, so the
// port adjustment, the floor packing and the delete-all flags are the window's own.

#include "cli/unit_operation.h"
#include "protocol/frames.h"

namespace liftdesk {

// The operation must have passed the value checks (ports, IDs, floor digits, settable parameter).
RequestFrame encodeRequest(const UnitOperation& op);

}  // namespace liftdesk
