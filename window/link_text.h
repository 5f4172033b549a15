#pragma once
// The words of the window's link, at its edge: the status line's text for a link status, naming
// the port in use, and the plain-words facts the link puts into an Error or a LinkLost effect.
// The rest of the link speaks in LinkStatus values, Error codes and language keys only.

#include <string>

#include "base/result.h"
#include "i18n/text_lookup.h"
#include "transport/line_description.h"
#include "window/link_status.h"

namespace liftdesk {

// The port the link has open (or last had open): a network converter by its address, a serial
// port by its name and speed.
struct LinkPlace {
    LineDescription line;  // the line's kind and shown name ("HOST:PORT" of a network line)
    std::string portName;  // the name the Open was given
    long speed = 0;
};

// The status line's text for `status`: "Connected to /dev/ttyUSB0 at 9600 bit/s.", "Connected to
// 192.168.1.20:4001.", "Link lost: /dev/ttyUSB0 went away." from the texts
// "IDD_STATUS_CONNECTED_PORT", "IDD_STATUS_CONNECTED" and "IDD_STATUS_LOST"; a language file
// without them gives the plain status text ("IDD_STATUS1".."IDD_STATUS4"). "" for Nothing or
// without a lookup.
std::string linkStatusText(const TextLookup& lookup, LinkStatus status, const LinkPlace& place, int capacity);

// Why an Open failed although the line opened: its receive thread could not start.
Error receiveThreadFailure(const std::string& portName);

// The LinkLost effect's text: which line went away ("/dev/ttyUSB0 went away"), for the log.
std::string lineGoneText(const std::string& lineName);

}  // namespace liftdesk
