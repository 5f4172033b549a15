#pragma once
// A site: the units of one building, each on its own line (a serial port or a network converter),
// with the profile each must hold. An INI file in UTF-8:
//
//   [Site]
//   Name=Tower A
//   Technician=Li Wei
//   [Unit Lobby]
//   Port=/dev/ttyUSB0        ; or COM3, tcp://HOST:PORT
//   Baud=9600                ; optional, default 9600
//   Profile=lobby.ini        ; optional, relative to the site file
//   Location=Ground floor    ; optional, free text
//
// A ';' after a blank ends a value (a comment); keys and section names match in any case. Every
// fault is refused with its line: unknown sections and keys included, so a misspelt key is never
// silently ignored. Two units may share a port: they are worked in turn.

#include <string>
#include <vector>

#include "base/result.h"
#include "client/profile_refusal.h"
#include "files/ini_file.h"

namespace liftdesk {

struct SiteUnit {
    std::string name;      // the section's name after "Unit "
    std::string port;      // as written
    long baud = 9600;
    std::string profile;   // the profile's path as written ("" for none)
    std::string profilePath;  // resolved against the site file's folder ("" for none)
    std::string location;
    int line = 0;          // the line of its section header
};

struct Site {
    std::string name;
    std::string technician;
    std::vector<SiteUnit> units;  // in the file's order
};

enum class SiteProblem {
    Layout,           // the file's lines do not read one way: `layout` says how
    UnknownSection,   // section: neither [Site] nor [Unit NAME]
    UnitWithoutName,  // section: "[Unit]" or "[Unit   ]"
    UnknownKey,       // section, key
    PortMissing,      // section: a unit without Port=
    EmptyValue,       // section, key: Port= or Baud= with nothing after it
    BadBaud,          // section, value: not a whole number from 1 to 4000000
    NoUnits,          // the file names no unit
};

struct SiteRefusal {
    SiteProblem problem = SiteProblem::NoUnits;
    int line = 0;  // 0 when no one line is at fault
    std::string section{};
    std::string key{};
    std::string value{};
    ProfileRefusal layout{};  // Layout: the fault in the file's lines
};

// Reads a site from its file as read (IniDocument::read: the file's encoding and size checked
// there); `folder` is the site file's folder, against which relative profile paths are resolved.
Result<Site, SiteRefusal> readSite(const IniDocument& ini, const std::string& folder);

}  // namespace liftdesk
