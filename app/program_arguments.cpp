/*
 * Reads the command line in two passes. programRequest looks only for a help or version request in
 * the full argument list, before QApplication exists. programArguments then parses what
 * QApplication left and returns the port and the trace flag, or a usage error. Both take "--" as
 * the end of the options, so a "--help" after it is a port name.
 */
#include "app/program_arguments.h"

#include "base/help_examples.h"

namespace liftdesk {

// Passes over everything it does not know, since the list still holds the toolkit's options;
// unknown ones are refused later by programArguments.
ProgramRequest programRequest(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") return ProgramRequest::Help;
        if (arg == "--version" || arg == "-V") return ProgramRequest::Version;
    }
    return ProgramRequest::OpenWindow;
}

// The first error ends the parse. Fields filled before it stay set in the result, so a caller
// looks at error before it uses port or trace.
ProgramArguments programArguments(const std::vector<std::string>& args) {
    ProgramArguments parsed;
    const auto fail = [&parsed](const std::string& what) {
        parsed.error = "liftdesk: " + what + ": see liftdesk --help";
        return parsed;
    };
    // False for a second port, which leaves the first in place, and for an empty one.
    const auto takePort = [&parsed](const std::string& port) {
        if (!parsed.port.empty()) return false;
        parsed.port = port;
        return !port.empty();
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only the first "--" is a marker; a later one falls to the next branch and counts as a
        // port name.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (optionsEnded || arg.empty() || arg[0] != '-') {
            if (!takePort(arg)) return fail(arg.empty() ? "an empty port name" : "one port only, not '" + arg + "' as well");
        } else if (arg == "--trace") {
            parsed.trace = true;
        } else if (arg == "--port" || arg.rfind("--port=", 0) == 0) {
            // "--port=" is seven characters long, so substr(7) turns "--port=/dev/ttyUSB0" into
            // "/dev/ttyUSB0". In the two-argument form ++i steps over the value, which the loop
            // would otherwise read again as a second port.
            std::string port;
            if (arg != "--port")
                port = arg.substr(7);
            else if (i + 1 < args.size())
                port = args[++i];
            else
                return fail("--port needs a port");
            // Catches "--port=" and an empty next argument, so takePort below can fail only
            // because a port was already given.
            if (port.empty()) return fail("--port needs a port");
            if (!takePort(port)) return fail("one port only, not '" + port + "' as well");
        } else {
            // A lone "-" ends here too, unless "--" came before it.
            return fail("unknown option '" + arg + "'");
        }
    }
    return parsed;
}

// The options listed here are kept in step with the two parsers above by hand.
std::string programHelp() {
    return helpForThisSystem(
        "Usage: liftdesk [--port PORT | PORT] [--trace]\n"
        "  or:  liftdesk --help | --version\n"
        "\n"
        "Opens the Liftdesk window, which configures the elevator-control interface unit of a building\n"
        "intercom over a serial line or a network converter: the floor of each of the unit's 16 ports\n"
        "(and of each extension ID), the docking mode, analog or digital system, card permission, the\n"
        "two unlock times, the elevator call function and the port function. Query all, Set all, saving\n"
        "a unit to a file and writing a file into a unit work on the whole unit.\n"
        "\n"
        "Options:\n"
        "  --port PORT     type PORT into the port box (the same as giving PORT alone): a device\n"
        "                  such as /dev/ttyUSB0, or tcp://HOST:PORT for a unit behind a network\n"
        "                  converter in raw TCP mode; nothing is opened until you press Open\n"
        "  --trace         print the window's traces on standard output\n"
        "  --help, -h      this text\n"
        "  --version, -V   the program's version and build\n"
        "The toolkit's own options (-platform, -style, ...) are taken too.\n"
        "\n"
        "Exit status:\n"
        "  0    the window was closed\n"
        "  2    usage error (the window did not open)\n"
        "\n"
        "Serial access: the serial ports belong to the group dialout; join it once\n"
        "(usermod -aG dialout USER) and log in again. The program needs no root rights.\n"
        "\n"
        "Files:\n"
        "  Started from a folder holding a Language folder, the program uses that folder's Language/\n"
        "  and setting.ini (a portable copy). Otherwise it reads the language files from its data\n"
        "  folder (/usr/share/liftdesk/Language when installed) and keeps its settings in\n"
        "  $XDG_CONFIG_HOME/liftdesk/setting.ini (by default ~/.config/liftdesk/setting.ini).\n"
        "\n"
        "Examples:\n"
        "  liftdesk /dev/ttyUSB0\n"
        "  liftdesk --port tcp://192.0.2.10:4001\n"
        "\n"
        "See also:\n"
        "  liftctl(1)        the same unit from the command line\n"
        "  liftdesk-sim(1)   a simulated unit\n");
}

}  // namespace liftdesk
