/*
 * Turns the command line into a SimOptions and writes the help that describes it. One table of
 * whole-number options serves both: the parser takes names, bounds and target fields from it, and
 * the help prints the same bounds, so a new row is parsed and documented at once. Flags, paths and
 * the listen address are handled by name in the parser and must be added to the help text by hand.
 * Parsing fills a local copy that reaches the caller only when the whole line is valid.
 */
#include "sim/sim_options.h"

#include <cstdlib>

#include "base/help_examples.h"

namespace liftdesk {

namespace {

struct NumberOption {
    const char* name;
    // A pointer to member, so that one assignment in the parser can store into whichever field the
    // row names.
    int SimOptions::*field;
    // Both bounds are themselves accepted. No minimum is 0, so a fault is switched off by leaving
    // its option out: --noise 0 is an error.
    int minimum;
    int maximum;
    const char* unit;     // what N counts, as the help shows it
    // Text that runs over one line carries its own line break and 21 spaces, to stay in the help's
    // second column.
    const char* meaning;  // what the option does
};

// Bounds keep every product of these values (delays, line times) far from overflow.
constexpr NumberOption kNumberOptions[] = {
    {"--baud", &SimOptions::baud, 50, 4000000, "bit/s",
     "pace answers as a line of N bit/s would (10 bits a byte); default: no pacing."},
    {"--delay-ms", &SimOptions::delayMs, 1, 60000, "milliseconds",
     "answer N ms after the request; default: at once."},
    {"--hold-answers", &SimOptions::holdAnswers, 1, 1000, "requests",
     "hold each answer back until N more requests have come: a unit too slow for its client's\n"
     "                     wait, whose answer arrives only after the client asked again; default: at once."},
    {"--corrupt-every", &SimOptions::corruptEvery, 1, 1000000, "answers",
     "spoil the checksum of every N-th answer (1: every answer); default: never."},
    {"--split-ms", &SimOptions::splitMs, 1, 60000, "milliseconds",
     "send each answer in two halves N ms apart; default: in one piece."},
    {"--noise", &SimOptions::noise, 1, 4096, "bytes",
     "send N random bytes before each answer; default: none."},
    {"--unit-speed", &SimOptions::unitSpeed, 50, 4000000, "bit/s",
     "answer only when the client has set the line to N bit/s (a pseudo-terminal only); at another\n"
     "                     speed requests are lost, as on a real line; default: any speed."},
    {"--spray-garbage", &SimOptions::sprayGarbage, 1, 100000, "bursts a second",
     "send N bursts a second of noise and valid-looking answers nobody asked for; default: none."},
    {"--idle-timeout", &SimOptions::idleTimeoutS, 1, 86400, "seconds",
     "drop a network client that has sent nothing for N seconds (the terminal is never dropped);\n"
     "                     default: 60."},
};

// Accepts digits only, so a sign, a space or "1e3" is refused. Nine digits at most keep the value
// to 999999999, which fits a 32-bit int, so atoi cannot overflow; a larger bound in the table
// would need this limit raised. On false, out keeps its value.
bool parseInt(const std::string& text, int& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9) return false;
    out = std::atoi(text.c_str());
    return true;
}

const char* const kSynopsis =
    "Usage: liftdesk-sim --link PATH [--listen HOST:PORT] [--state FILE] [FAULTS] [--verbose]\n"
    "  or:  liftdesk-sim --listen HOST:PORT [--state FILE] [FAULTS] [--verbose]\n";

}  // namespace

std::string simUsage() {
    std::string text = kSynopsis;
    text +=
        "\n"
        "A simulated elevator-control interface unit: it answers liftctl and the Liftdesk window as a\n"
        "real unit does, on a pseudo-terminal, over TCP as a network converter would, or both. It runs\n"
        "until interrupted (Ctrl-C), and prints \"ready PATH\" (and \"ready HOST:PORT\") once it serves.\n"
        "\n"
        "Where it serves (at least one):\n"
        "  --link PATH        make PATH a symbolic link to the unit's terminal (give it as --port PATH)\n"
        "  --listen HOST:PORT  serve one TCP client at a time, as a converter in raw TCP mode; PORT\n"
        "                     is 0 to 65535 (0: any free port, printed on the ready line)\n"
        "\n"
        "The unit:\n"
        "  --state FILE       keep the unit's settings in FILE (INI), read at start and saved on every\n"
        "                     change; default: every start begins with the factory settings\n"
        "\n"
        "Faults and pacing (N is a whole number; each option is off unless given):\n";
    for (const NumberOption& option : kNumberOptions) {
        std::string head = std::string("  ") + option.name + " N";
        // Pads the option to the column where its meaning starts. The longest names now, such as
        // --corrupt-every, make 19 characters with indent and N. A name over 17 characters would
        // be cut here, since resize also shortens.
        head.resize(21, ' ');
        text += head + option.meaning + "\n" + std::string(21, ' ') + "N is " + std::to_string(option.minimum) + " to " +
                std::to_string(option.maximum) + " (" + option.unit + ").\n";
    }
    text +=
        "  --silent           never answer (requests still change the unit's settings)\n"
        "\n"
        "Output:\n"
        "  --verbose          log each request and answer, decoded, on standard error\n"
        "  --help, -h         this text\n"
        "  --version, -V      the program's version and build\n"
        "\n"
        "Options take their value as --name VALUE or --name=VALUE.\n"
        "\n"
        "Exit status:\n"
        "  0    ended by Ctrl-C or SIGTERM\n"
        "  2    usage error, or the unit could not start\n"
        "\n"
        "Examples:\n"
        "  liftdesk-sim --link /tmp/unit --state unit.ini --delay-ms 50 --verbose &\n"
        "  liftctl --port /tmp/unit get floor 12\n"
        "  liftdesk-sim --listen 127.0.0.1:4001 &\n"
        "  liftctl --port tcp://127.0.0.1:4001 dump\n";
    return helpForThisSystem(text);
}

std::string simUsageShort() { return helpForThisSystem(std::string(kSynopsis) + "see liftdesk-sim --help for every option\n"); }

// Reads from index 1, past the program's name, and stops at the first error. An option given twice
// keeps its last value: --baud 9600 --baud 19200 leaves 19200. out is written only on Ok, and
// error only on Error.
SimOptionsParse parseSimOptions(int argc, const char* const* argv, SimOptions& out, std::string& error) {
    SimOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        bool hasValue = false;
        // Splits at the first equals sign, so the value may hold more of them: --state=a=b.ini
        // gives --state and a=b.ini. An argument without the two leading dashes stays whole.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.erase(eq);
            hasValue = true;
        }
        // Uses the value after the equals sign if there was one, otherwise the next argument,
        // moving i on so that the loop does not read it as an option. A leading dash does not
        // matter: --noise -5 takes -5, and the range check then names it in its error.
        auto takeValue = [&]() {
            if (hasValue) return true;
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        // An attached value is refused, so that --silent=no is not taken for --silent.
        auto flag = [&](bool& field) {
            if (hasValue) {
                error = name + " takes no value";
                return false;
            }
            field = true;
            return true;
        };

        // Answered as soon as it is met, so later arguments go unchecked, while an error in an
        // earlier one is reported instead.
        if (name == "--help" || name == "-h") return SimOptionsParse::Help;
        if (name == "--version" || name == "-V") return SimOptionsParse::Version;
        if (name == "--silent") {
            if (!flag(options.silent)) return SimOptionsParse::Error;
            continue;
        }
        if (name == "--verbose") {
            if (!flag(options.verbose)) return SimOptionsParse::Error;
            continue;
        }
        if (name == "--link" || name == "--state") {
            if (!takeValue()) return SimOptionsParse::Error;
            // An empty path in SimOptions means the option was not given, so --link= would
            // otherwise pass for no link at all.
            if (value.empty()) {
                error = name + " needs a non-empty path";
                return SimOptionsParse::Error;
            }
            (name == "--link" ? options.linkPath : options.statePath) = value;
            continue;
        }
        if (name == "--listen") {
            // The address itself is checked when the server binds it, with the system's reason.
            if (!takeValue()) return SimOptionsParse::Error;
            if (value.empty()) {
                error = "--listen needs HOST:PORT, e.g. 127.0.0.1:4001";
                return SimOptionsParse::Error;
            }
            options.listenAddress = value;
            continue;
        }
        const NumberOption* number = nullptr;
        // Bound by reference, so that number points into the table and stays valid after the loop;
        // the address of a copy would not.
        for (const auto& candidate : kNumberOptions)
            if (name == candidate.name) number = &candidate;
        // Unknown names are turned away before a value is taken, so the error is about the name
        // even when nothing follows it.
        if (!number) {
            error = name.rfind("-", 0) == 0 ? "unknown option '" + name + "'"
                                            : "unexpected argument '" + name + "': liftdesk-sim takes options only";
            return SimOptionsParse::Error;
        }
        if (!takeValue()) return SimOptionsParse::Error;
        int n = 0;
        // Not a number and out of range share one message: for --baud, both "fast" and 49 are
        // answered with the range 50 to 4000000.
        if (!parseInt(value, n) || n < number->minimum || n > number->maximum) {
            error = name + " needs a whole number from " + std::to_string(number->minimum) + " to " +
                    std::to_string(number->maximum) + ", not \"" + value + "\"";
            return SimOptionsParse::Error;
        }
        options.*(number->field) = n;
    }
    // Checked after the loop because the two may come anywhere on the line, and either one is
    // enough.
    if (options.linkPath.empty() && options.listenAddress.empty()) {
        error = "--link PATH is required (or --listen HOST:PORT)";
        return SimOptionsParse::Error;
    }
    out = std::move(options);
    return SimOptionsParse::Ok;
}

}  // namespace liftdesk
