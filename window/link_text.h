#pragma once
// The words of the window's link, at its edge: the status line's text for a link status, naming
// the port in use. The session speaks in LinkStatus values, Error codes and plain facts
// (session/link_facts) only.

#include <string>

#include "i18n/text_lookup.h"
#include "session/link_facts.h"
#include "session/link_status.h"

namespace liftdesk {

// The status line's text for `status`: "Connected to /dev/ttyUSB0 at 9600 bit/s.", "Connected to
// 192.168.1.20:4001.", "Link lost: /dev/ttyUSB0 went away." from the texts
// "IDD_STATUS_CONNECTED_PORT", "IDD_STATUS_CONNECTED" and "IDD_STATUS_LOST"; a language file
// without them gives the plain status text ("IDD_STATUS1".."IDD_STATUS4"). "" for Nothing or
// without a lookup.
std::string linkStatusText(const TextLookup& lookup, LinkStatus status, const LinkPlace& place, int capacity);

}  // namespace liftdesk
