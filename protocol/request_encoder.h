#pragma once
// The one encoder of requests: a unit operation becomes its eight-byte frame (port byte, composite
// address, packed floor, delete-all flags).

#include <optional>

#include "protocol/frames.h"
#include "protocol/unit_operation.h"

namespace liftdesk {

// Bytes 1 to 3 of an operation's request before the port-byte rule and the floor: the command
// code, the parameter (a port 1..16, a composite address, a setting's value) and the flags.
struct RequestWords {
    std::uint8_t code = 0;
    std::uint8_t param = 0;
    std::uint8_t flags = kDefaultFlags;
};
RequestWords requestWords(const UnitOperation& op);

// The request of an operation; nullopt when its floor is empty or longer than five characters (a
// set operation's floor contributes the low four bits of each character, the digits unchecked).
std::optional<RequestFrame> encodeRequest(const UnitOperation& op);

}  // namespace liftdesk
