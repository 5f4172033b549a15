#pragma once
// The plain-words facts of the link session: the port it has open, and what it puts into an
// Error or a lost link's reason. The screen words the rest (window/link_text).

#include <string>

#include "base/result.h"

namespace liftdesk {

// The port the link has open (or last had open): a network converter by its address, a serial
// port by its name and speed.
struct LinkPlace {
    std::string endpoint;  // "HOST:PORT" of a network line, "" for a serial port
    std::string portName;  // the name the Open was given
    long speed = 0;
};

// Why an Open failed although the line opened: its receive thread could not start.
Error receiveThreadFailure(const std::string& portName);

// A lost link's reason: which line went away ("/dev/ttyUSB0 went away"), for the log.
std::string lineGoneText(const std::string& lineName);

}  // namespace liftdesk
