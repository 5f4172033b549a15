/*
 * Turns liftctl's arguments into a CommandLine: a command to run, a request for help or version,
 * or a usage error with its text. parseCommandLine has split() part the options from the plain
 * words, settles version and help, has command() read the words, and last checks that the options
 * fit the command. These steps share one Parser, whose `line` is the result being filled. Options
 * are stored before the command is known, so rules that join the two have to come after split().
 * The first refusal ends the parse, and its message is the one returned.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <cctype>

#include "cli/help_text.h"
#include "cli/value_error_text.h"
#include "client/setting_values.h"
#include "client/value_checks.h"
#include "protocol/floor_codec.h"
#include "transport/port_name.h"

namespace liftdesk {

namespace {
using Words = std::vector<std::string>;

// Written by hand for the refusals in operation(), while findSetting() decides what is accepted: a
// new setting has to be added here too.
const char* const kSettingList = "floor, ext, docking, system, card, unlock1, unlock2, call or function";

// State of one parse. The bool methods return false only after fail() has stored the message, so a
// caller just passes the false on.
struct Parser {
    CommandLine line;
    bool yes = false;

    // The result is false in every case, so that a check can refuse with a single `return
    // fail(...)`.
    bool fail(std::string message) {
        line.outcome = CommandLine::Outcome::UsageError;
        line.error = std::move(message);
        return false;
    }

    // Changes `out` only on success. `unit` follows the upper limit directly and so brings its own
    // leading blank: --baud 0 is answered with "give 1 to 4000000 (the line speed in baud, e.g.
    // 9600)".
    bool number(const std::string& option, const std::string& text, long low, long high, const char* unit, long& out) {
        const std::optional<long> value = parseDecimal(text);
        if (value && *value >= low && *value <= high) {
            out = *value;
            return true;
        }
        return fail(option + " '" + text + "' is not allowed: give " + std::to_string(low) + " to " +
                    std::to_string(high) + unit);
    }

    // Stores one option that takes a value; given twice, the later value replaces the earlier,
    // except that `ports` keeps each --port. A name without a branch here is accepted and dropped,
    // so an addition to kValueOptions needs one.
    bool option(const std::string& name, const std::string& value) {
        long n = 0;
        if (name == "--port") {
            if (value.empty()) return fail("--port needs a device, e.g. --port /dev/ttyUSB0");
            // As the window's port box reads it: com1 is /dev/ttyS0 on Linux.
            line.options.port = portDevicePath(value);
            // `port` is the last one given, `ports` all of them in the order given.
            line.options.ports.push_back(line.options.port);
        } else if (name == "--speeds") {
            return speedList(value);
        } else if (name == "--baud") {
            if (!number(name, value, 1, 4000000, " (the line speed in baud, e.g. 9600)", n)) return false;
            line.options.baud = n;
        } else if (name == "--timeout") {
            if (!number(name, value, 1, kMaxTimeoutMs, " milliseconds", n)) return false;
            line.options.timeoutMs = static_cast<int>(n);
        } else if (name == "--retries") {
            if (!number(name, value, 0, kMaxRetries, "", n)) return false;
            line.options.retries = static_cast<int>(n);
        } else if (name == "--format") {
            if (value != "html" && value != "csv" && value != "json") return fail("--format is html, csv or json");
            line.options.format = value;
        } else if (name == "-o") {
            // An empty name has to be refused, because later checks read an empty `output` as -o
            // not given.
            if (value.empty()) return fail("-o needs a file name");
            line.options.output = value;
        }
        return true;
    }

    // find --speeds: "9600,19200" (blanks allowed after the commas).
    bool speedList(const std::string& value) {
        // "9600, 19200,9600" is cut at the commas into "9600", " 19200" and "9600"; the blank
        // goes, the repeat is dropped, and 9600 and 19200 remain in that order. The list is
        // cleared first, so a second --speeds replaces the first.
        std::vector<long>& speeds = line.options.speeds;
        speeds.clear();
        std::size_t at = 0;
        for (;;) {
            const std::size_t comma = value.find(',', at);
            std::string word = value.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            // For a word of blanks only, find_first_not_of gives npos and the whole word is
            // erased, leaving number() an empty text to refuse.
            word.erase(0, word.find_first_not_of(' '));
            long speed = 0;
            if (!number("--speeds", word, 1, 4000000, " (line speeds in baud, e.g. --speeds 9600,19200)", speed))
                return false;
            if (std::find(speeds.begin(), speeds.end(), speed) == speeds.end()) speeds.push_back(speed);
            if (comma == std::string::npos) return true;
            at = comma + 1;
        }
    }

    // Splits options from words; options may stand anywhere before "--".
    bool split(const Words& args, Words& words, bool& help, bool& version) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& arg = args[i];
            if (arg == "--") {
                // The "--" itself is dropped and the rest are words even with a leading dash:
                // `apply -- -x` applies the file "-x".
                words.insert(words.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
                return true;
            }
            // "-5" is a value (a bad port, say) to be refused by its own check, not an option.
            if (arg.size() < 2 || arg[0] != '-' || std::isdigit(static_cast<unsigned char>(arg[1]))) {
                // The size test comes first so that arg[1] exists when it is read; it also makes a
                // lone "-" and an empty argument plain words.
                words.push_back(arg);
                continue;
            }
            if (arg == "--help" || arg == "-h") {
                help = true;
            } else if (arg == "--version" || arg == "-V") {
                version = true;
            } else if (arg == "--json") {
                line.options.json = true;
            } else if (arg == "--trace" || arg == "-v") {
                line.options.trace = true;
            } else if (arg == "--yes") {
                yes = true;
            } else {
                // "--baud=9600" gives the name "--baud" and the value "9600". Without "=", eq is
                // npos and substr takes the whole argument as the name.
                const std::size_t eq = arg.find('=');
                const std::string name = arg.substr(0, eq);
                if (!takesValue(name))
                    return fail("unknown option '" + arg + "': see liftctl --help");
                std::string value;
                if (eq != std::string::npos) {
                    value = arg.substr(eq + 1);
                } else if (i + 1 < args.size()) {
                    // Steps over the value so that the loop doesn't read it again as an option or
                    // word. It is taken whatever it looks like: `-o --json` names a file "--json".
                    value = args[++i];
                } else {
                    return fail(name + " needs a value");
                }
                if (!option(name, value)) return false;
            }
        }
        return true;
    }

    // Checks that exactly `count` words follow from index `first`. `first` must not exceed
    // w.size(), as the unsigned difference would wrap. `get floor` has 2 words and first = 2, so 0
    // of 1 are there and the answer begins "missing arguments".
    bool words(const Words& w, std::size_t first, std::size_t count, const std::string& usage) {
        if (w.size() - first == count) return true;
        return fail(std::string(w.size() - first < count ? "missing" : "too many") + " arguments: usage: liftctl " + usage);
    }

    // get/set/delete and delete-all, starting at w[at].
    bool operation(const Words& w, std::size_t at, UnitOperation& op) {
        // `at` is 0 for a command of its own and 1 after `encode`. `op` is assigned only once all
        // the words have passed their checks.
        const std::string& verb = w[at];
        if (verb == "delete-all") {
            if (!words(w, at + 1, 0, "delete-all --yes")) return false;
            op = UnitOperation::deleteAll();
            return true;
        }
        const bool get = verb == "get", set = verb == "set", del = verb == "delete";
        // Past this line exactly one of the three flags is true, which is why the choices below
        // can end in the delete call without testing `del`.
        if (!get && !set && !del) return fail("unknown command '" + verb + "': see liftctl --help");
        if (w.size() == at + 1) return fail(verb + " needs what to " + verb + ": " + kSettingList);

        const std::string& what = w[at + 1];
        if (what == "floor") {
            const std::string usage = verb + " floor PORT" + (set ? " FLOOR" : "");
            // The count is settled before w[at + 2] and w[at + 3] are read, so both indexes exist
            // where they are used; `ext` below keeps the same order.
            if (!words(w, at + 2, set ? 2 : 1, usage)) return false;
            const std::optional<int> port = portOfText(w[at + 2]);
            if (!port) return fail(portRefusalText(w[at + 2]));
            if (set && !isFloorText(w[at + 3])) return fail(floorRefusalText(w[at + 3]));
            op = get ? UnitOperation::getFloor(*port)
                     : set ? UnitOperation::setFloor(*port, w[at + 3]) : UnitOperation::deleteFloor(*port);
            return true;
        }
        if (what == "ext") {
            const std::string usage = verb + " ext ID PORT" + (set ? " FLOOR" : "");
            if (!words(w, at + 2, set ? 3 : 2, usage)) return false;
            const std::optional<int> id = extensionIdOfText(w[at + 2]);
            if (!id) return fail(extensionIdRefusalText(w[at + 2]));
            const std::optional<int> port = portOfText(w[at + 3]);
            if (!port) return fail(portRefusalText(w[at + 3]));
            if (set && !isFloorText(w[at + 4])) return fail(floorRefusalText(w[at + 4]));
            op = get ? UnitOperation::getExt(*id, *port)
                     : set ? UnitOperation::setExt(*id, *port, w[at + 4]) : UnitOperation::deleteExt(*id, *port);
            return true;
        }
        const SettingSpec* spec = findSetting(what);
        if (!spec) return fail("unknown setting '" + what + "': use " + kSettingList);
        // Comes after the lookup, so that `delete` with a misspelt name is told the name is
        // unknown.
        if (del) return fail("only floors can be deleted (delete floor PORT, delete ext ID PORT, delete-all --yes)");
        const std::string usage = verb + " " + spec->name + (set ? " VALUE" : "");
        if (!words(w, at + 2, set ? 1 : 0, usage)) return false;
        if (get) {
            op = UnitOperation::getSetting(*spec);
            return true;
        }
        std::string error;
        // settingParam() puts its own refusal into `error`, which is passed on as it is.
        const std::optional<std::uint8_t> param = settingParam(*spec, w[at + 2], error);
        if (!param) return fail(error);
        op = UnitOperation::setSetting(*spec, *param);
        return true;
    }

    // Needs at least one word, which parseCommandLine makes sure of. Whether a device is named is
    // left to the caller, which asks needsDevice() once the verb is set.
    bool command(const Words& w) {
        CliCommand& cmd = line.command;
        const std::string& verb = w[0];
        if (verb == "dump") {
            if (w.size() > 2) return fail("too many arguments: usage: liftctl dump [FILE]");
            cmd.verb = CliCommand::Verb::Dump;
            if (w.size() == 2) cmd.file = w[1];
        } else if (verb == "apply") {
            if (!words(w, 1, 1, "apply FILE")) return false;
            cmd.verb = CliCommand::Verb::Apply;
            cmd.file = w[1];
        } else if (verb == "ports") {
            if (!words(w, 1, 0, "ports")) return false;
            cmd.verb = CliCommand::Verb::Ports;
        } else if (verb == "find") {
            if (!words(w, 1, 0, "find")) return false;
            cmd.verb = CliCommand::Verb::Find;
        } else if (verb == "site") {
            const std::string action = w.size() > 1 ? w[1] : std::string();
            if (action == "status") {
                if (!words(w, 2, 1, "site status SITE")) return false;
            } else if (action == "dump") {
                if (!words(w, 2, 2, "site dump SITE DIR")) return false;
                cmd.folder = w[3];
            } else if (action == "report") {
                if (!words(w, 2, 1, "site report SITE -o FILE [--format html|csv|json]")) return false;
                // split() has already read all the options, so -o is found here whether it stood
                // before or after the words.
                if (line.options.output.empty()) return fail("site report needs -o FILE: where the record goes");
            } else {
                return fail("site needs status, dump or report: usage: liftctl site status SITE | site dump SITE DIR | "
                            "site report SITE -o FILE");
            }
            cmd.verb = CliCommand::Verb::Site;
            cmd.siteAction = action;
            // w[2] exists, since each action accepted above asked words() for at least one word
            // after it.
            cmd.file = w[2];
        } else if (verb == "monitor") {
            if (!words(w, 1, 0, "monitor")) return false;
            cmd.verb = CliCommand::Verb::Monitor;
        } else if (verb == "decode") {
            if (w.size() < 2) return fail("decode needs the frame's bytes in hex, e.g. liftctl decode 82 02 12 8F FF FF FF A0");
            cmd.verb = CliCommand::Verb::Decode;
            // The bytes are kept as typed; nothing here checks that they are hex.
            cmd.hexWords.assign(w.begin() + 1, w.end());
        } else if (verb == "encode") {
            const bool single = w.size() >= 2 && (w[1] == "get" || w[1] == "set" || w[1] == "delete" || w[1] == "delete-all");
            // Tested before operation() so that `encode dump` is told what encode takes, not that
            // "dump" is unknown.
            if (!single) return fail("encode needs a get, set, delete or delete-all command, e.g. liftctl encode get floor 12");
            cmd.verb = CliCommand::Verb::Encode;
            return operation(w, 1, cmd.op);
        } else {
            cmd.verb = CliCommand::Verb::Operation;
            // Any verb not matched above ends up here, and operation() is what refuses an unknown
            // one.
            if (!operation(w, 0, cmd.op)) return false;
            // Only the device command is guarded: encoding the request sends nothing.
            if (cmd.op.kind == UnitOperation::Kind::DeleteAll && !yes)
                return fail("delete-all deletes every floor of the unit: add --yes to confirm");
        }
        return true;
    }
};
}  // namespace

bool takesValue(const std::string& option) {
    // Compares whole names, so the caller has to cut off "=value" first, as split() does.
    for (const char* name : kValueOptions)
        if (option == name) return true;
    return false;
}

CommandLine parseCommandLine(const std::vector<std::string>& args, const char* portFromEnvironment) {
    Parser p;
    Words w;
    bool help = false, version = false;
    if (!p.split(args, w, help, version)) return p.line;
    // Help wins when both are asked for. Version is answered before the words are looked at, so a
    // wrong command beside it goes unreported, but an option that split() refuses does not.
    if (version && !help) {
        p.line.outcome = CommandLine::Outcome::Version;
        return p.line;
    }

    // Makes `help get` the same as `get --help`: either way w[0] is then the topic, and words
    // after it are ignored. With no word left the topic is empty, which hasHelpTopic() has to
    // accept for the general help.
    if (!w.empty() && w[0] == "help") {
        help = true;
        w.erase(w.begin());
    }
    if (help) {
        const std::string topic = w.empty() ? std::string() : w[0];
        if (!hasHelpTopic(topic)) {
            p.fail("no help on '" + topic + "': see liftctl --help");
            return p.line;
        }
        p.line.outcome = CommandLine::Outcome::Help;
        p.line.helpTopic = topic;
        return p.line;
    }
    if (w.empty()) {
        p.fail("no command given: see liftctl --help");
        return p.line;
    }
    if (!p.command(w)) return p.line;

    // A reference into p.line, so it sees what command() has just filled in.
    const CliCommand& cmd = p.line.command;
    // command() fills `op` only for these two verbs, so its kind counts only together with them.
    const bool deleteAll = cmd.op.kind == UnitOperation::Kind::DeleteAll &&
                           (cmd.verb == CliCommand::Verb::Operation || cmd.verb == CliCommand::Verb::Encode);
    const bool report = cmd.verb == CliCommand::Verb::Site && cmd.siteAction == "report";
    if ((!p.line.options.output.empty() || !p.line.options.format.empty()) && !report) {
        p.fail("-o and --format only go with site report");
        return p.line;
    }
    if (!p.line.options.speeds.empty() && cmd.verb != CliCommand::Verb::Find) {
        p.fail("--speeds only chooses the speeds of find");
        return p.line;
    }
    // `encode delete-all --yes` passes, though encode doesn't ask for the flag. For apply the flag
    // is only handed on, as `confirmed`.
    if (p.yes && !deleteAll && cmd.verb != CliCommand::Verb::Apply) {
        p.fail("--yes only confirms delete-all and apply");
        return p.line;
    }
    p.line.command.confirmed = p.yes;
    if (cmd.needsDevice() && p.line.options.port.empty()) {
        // The environment is a fallback: --port wins, and a null or empty variable counts as not
        // set. Only `port` is filled from it, not `ports`.
        if (portFromEnvironment && *portFromEnvironment) p.line.options.port = portDevicePath(portFromEnvironment);
        // Asked again because the environment may have given nothing.
        if (p.line.options.port.empty()) {
            p.fail("no device to talk to: give --port DEV (e.g. --port /dev/ttyUSB0) or set LIFTDESK_PORT");
            return p.line;
        }
    }
    // The only place that sets Run, so a command is reported as ready only when every check above
    // has passed.
    p.line.outcome = CommandLine::Outcome::Run;
    return p.line;
}

}  // namespace liftdesk
