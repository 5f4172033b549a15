#pragma once
// The lines a unit search opens (client/unit_finder.h): the port by name, as Open opens it, except
// that a terminal someone is using (the controlling terminal of a session: a console, a login
// line, another window's shell) is refused as NotSerial before anything touches it.

#include <string>

#include "client/unit_finder.h"

namespace liftdesk {

// An opener for one search: whether a port is a terminal in use is looked up once per port (it
// reads every process's status), not at each speed.
SearchLineOpener searchLineOpener();

#ifndef _WIN32
// Whether the device at `path` is the controlling terminal of any session /proc shows.
bool isSessionTerminal(const std::string& path);
// The same over a /proc folder given, for tests.
bool isSessionTerminalUnder(const std::string& procDir, const std::string& path);
#endif

}  // namespace liftdesk
