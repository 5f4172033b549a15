/*
 * Builds two failure descriptions: an Error for the port whose receive thread did not start, and a
 * sentence naming a lost line.
 */
#include "session/link_facts.h"

#include "base/shown_name.h"

namespace liftdesk {

Error receiveThreadFailure(const std::string& portName) {
    return Error::line(ErrorCode::Other, portName).withDetail("the receive thread could not start");
}

std::string lineGoneText(const std::string& lineName) { return shownName(lineName) + " went away"; }

}  // namespace liftdesk
