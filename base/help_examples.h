#pragma once
// The programs' help texts are written with Linux examples (/dev/ttyUSB0, export, the dialout
// group, XDG folders), from which the manual pages are made. On Windows the same texts show what a
// Windows technician types and sees instead: COM ports, `set LIFTDESK_PORT=COM3`, the simulated
// unit on TCP first, %APPDATA% and backslashes.

#include <string>

namespace liftdesk {

// `text` with its Linux examples replaced by Windows ones.
std::string windowsHelpText(std::string text);

// The help text as this system's users need it: windowsHelpText on Windows, `text` elsewhere.
std::string helpForThisSystem(std::string text);

}  // namespace liftdesk
