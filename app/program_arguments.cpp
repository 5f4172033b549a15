#include "app/program_arguments.h"

namespace liftdesk {

ProgramRequest programRequest(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") return ProgramRequest::Help;
        if (arg == "--version" || arg == "-V") return ProgramRequest::Version;
    }
    return ProgramRequest::OpenWindow;
}

std::string programHelp() {
    return "Usage: liftdesk [--help | --version]\n"
           "\n"
           "Opens the Liftdesk window, which configures the elevator-control interface unit of a building\n"
           "intercom over a serial line or a network converter: the floor of each of the unit's 16 ports\n"
           "(and of each extension ID), the docking mode, analog or digital system, card permission, the\n"
           "two unlock times, the elevator call function and the port function. Query all, Set all, saving\n"
           "a unit to a file and writing a file into a unit work on the whole unit.\n"
           "\n"
           "Options:\n"
           "  --help, -h      this text\n"
           "  --version, -V   the program's version and build\n"
           "The window takes no other arguments; the port is chosen in the window (a device such as\n"
           "/dev/ttyUSB0, or tcp://HOST:PORT for a unit behind a network converter in raw TCP mode).\n"
           "\n"
           "Files:\n"
           "  Started from a folder holding a Language folder, the program uses that folder's Language/\n"
           "  and setting.ini (a portable copy). Otherwise it reads the language files from its data\n"
           "  folder (/usr/share/liftdesk/Language when installed) and keeps its settings in\n"
           "  $XDG_CONFIG_HOME/liftdesk/setting.ini (by default ~/.config/liftdesk/setting.ini).\n"
           "\n"
           "Serial access: the serial ports belong to the group dialout; join it once\n"
           "(usermod -aG dialout USER) and log in again. The program needs no root rights.\n"
           "\n"
           "See also: liftctl(1), the same unit from the command line; liftdesk-sim(1), a simulated unit.\n";
}

}  // namespace liftdesk
