#pragma once
// The plain-words facts of the link session: the port it has open, and what it puts into an
// Error or a lost link's reason. The screen words the rest (window/link_text).

#include <string>

#include "base/result.h"
#include "transport/line_description.h"

namespace liftdesk {

// The port the link has open (or last had open): a network converter by its address, a serial
// port by its name and speed.
struct LinkPlace {
    LineDescription line;  // the line's kind and shown name ("HOST:PORT" of a network line)
    std::string portName;  // the name the Open was given
    long speed = 0;
};

// Why an Open failed although the line opened: its receive thread could not start.
Error receiveThreadFailure(const std::string& portName);

// A lost link's reason: which line went away ("/dev/ttyUSB0 went away"), for the log.
std::string lineGoneText(const std::string& lineName);

}  // namespace liftdesk
