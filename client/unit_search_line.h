#pragma once
// The lines a unit search opens (client/unit_finder.h): the port by name, as Open opens it, except
// that the system console (under any name) and a terminal someone is using (the controlling
// terminal of a session: a login line, another window's shell) are refused as NotSerial before
// anything touches them, compared by device number. The line changes speed while open.

#include <string>

#ifndef _WIN32
#include <sys/types.h>

#include <set>
#endif

#include "client/unit_finder.h"

namespace liftdesk {

// The detail of the NotSerial refusal of a terminal in use, and of the system console.
inline constexpr const char* kSkippedTerminal = "terminal";
inline constexpr const char* kSkippedConsole = "console";

// An opener for one search. What it reads of /proc is read once for the whole search, whatever
// the ports: the terminals sessions use (every process's stat) at the first port that is a
// character device, and who has which device open (every process's descriptors) at the first
// port the cheap checks find free.
SearchLineOpener searchLineOpener();

// Device numbers, so that two names of one device are searched once.
SearchPortIdentity searchPortIdentity();

#ifndef _WIN32
// Whether the device at `path` is the controlling terminal of any session /proc shows.
bool isSessionTerminal(const std::string& path);
// The controlling terminals of every session a /proc folder shows.
std::set<dev_t> sessionTerminalsUnder(const std::string& procDir);
// The same over a /proc folder given, for tests.
bool isSessionTerminalUnder(const std::string& procDir, const std::string& path);
#endif

}  // namespace liftdesk
