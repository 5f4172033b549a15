/*
 * Builds the refusal sentences for a port, an extension ID or a floor, taking each limit from the
 * protocol constants so that the words follow when a limit changes.
 */
#include "cli/value_failure_text.h"

#include "protocol/floor_codec.h"
#include "protocol/port_byte.h"

namespace liftdesk {

namespace {
// The refused text is quoted as given, so an empty one shows as ''.
std::string notAllowed(const char* what, std::string_view text) {
    return std::string(what) + " '" + std::string(text) + "' is not allowed: ";
}
}  // namespace

std::string portRefusalText(std::string_view text) {
    return notAllowed("port", text) + "ports are 1 to " + std::to_string(kPortCount);
}

std::string extensionIdRefusalText(std::string_view text) {
    return notAllowed("extension ID", text) + "IDs are 1 to " + std::to_string(kExtensionIdCount);
}

std::string floorRefusalText(std::string_view text) {
    return notAllowed("floor", text) + "a floor is 1 to " + std::to_string(kMaxFloorDigits) + " digits (0 to 9)";
}

}  // namespace liftdesk
