/*
 * Holds liftctl's help texts and fills in the parts that depend on the settings table. helpText
 * finds the topic's text, or takes the overview, withSettings puts the generated lists where the
 * markers stand, and helpForThisSystem has the last pass over the result. The lists are built from
 * kSettings on every call, so names, options and time ranges follow the table, while the rest of
 * the wording is fixed text. hasHelpTopic and helpTopics read the same topic table, so a new entry
 * there is known to all three.
 */
#include "cli/help_text.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "base/help_examples.h"
#include "protocol/unit_settings.h"

namespace liftdesk {

namespace {
// The marker @SETTINGS@ is replaced by a list that ends in a newline of its own; with the newline
// after the marker, that leaves the blank line before "Exit status:". The limits and defaults are
// typed out here, not taken from the code: 60000 ms and 10 retries repeat kMaxTimeoutMs and
// kMaxRetries, and 9600, 500 and 2 repeat the defaults in CliOptions. A change to any of those has
// to be made here as well.
const char* const kOverview = R"(Usage: liftctl [--port DEV] [--baud N] [--timeout MS] [--retries N] [--json] [--trace] COMMAND ...
  or:  liftctl [--port DEV]... [--speeds N,N,...] [--timeout MS] find

Reads and writes the settings of an elevator-control interface unit over a serial line, one
request at a time: each request waits for its own answer, and is repeated when none comes.
Results go to standard output, errors to standard error.

Options (anywhere on the line):
  --port DEV      serial device of the unit (default: the environment variable LIFTDESK_PORT),
                  or tcp://HOST:PORT for a unit behind a network converter in raw TCP mode
  --baud N        line speed (default 9600; the line is 8N1; ignored for tcp://)
  --timeout MS    wait for each answer, 1 to 60000 ms (default 500)
  --retries N     repeat an unanswered request up to N more times, 0 to 10 (default 2)
  --speeds N,N,.. the speeds find tries, in this order (default 9600,1200,4800,19200,38400,115200)
  --json          print one JSON object per command instead of plain lines
  --trace, -v     show every frame sent and received on standard error: time, direction (->
                  sent, <- received), the bytes in hex and what they mean; bytes that formed
                  no frame are shown as such
  --help, -h      this text; liftctl COMMAND --help explains one command
  --version, -V   the program's version and build

Device commands:
  get floor PORT | get ext ID PORT | get SETTING
  set floor PORT FLOOR | set ext ID PORT FLOOR | set SETTING VALUE
  delete floor PORT | delete ext ID PORT
  delete-all --yes
  dump [FILE]       read the whole unit into a profile (INI)
  apply FILE        write a profile into the unit, asking before it deletes; read it all back
  monitor           print every frame received until interrupted
  find              which port, at which speed, has a unit that answers (queries only)
  site status SITE  every unit of a site file at once: answers? holds its profile? (queries only)
  site dump SITE DIR  save every unit of a site into DIR, one profile per unit
  site report SITE -o FILE  the commissioning record of a site (HTML, CSV or JSON)
Offline commands:
  encode COMMAND... print the request frame of a get, set or delete command
  decode HEX...     explain a request or answer frame
  ports             list the serial ports this computer has (COM3, ttyUSB0, ...)

Ports and extension IDs are 1 to 16; a floor is 1 to 5 digits.
Settings and their values (by name, or by number in the window's order):
@SETTINGS@
Exit status:
  0    success; for find, a unit answered on some port
  1    the device failed to open or answer, a value read back differs, a decoded frame is
       invalid, or standard output could not be written; for find, no unit answered
  2    usage error (nothing was sent), or an apply not confirmed (nothing was written)
  130  an apply stopped by Ctrl-C (or SIGTERM) between requests, or a find stopped before any
       unit answered

Environment:
  LIFTDESK_PORT   the device when no --port is given: /dev/ttyUSB0, tcp://HOST:PORT, ...

Examples:
  export LIFTDESK_PORT=/dev/ttyUSB0
  liftctl get floor 12
  liftctl set docking analog-protocol
  liftctl --port /dev/ttyS1 --json get unlock1
  liftctl dump unit-a.ini && liftctl --port /dev/ttyUSB1 apply unit-a.ini
  liftctl encode set floor 3 123
  liftctl --trace get docking
)";

// One entry per command: the topic name and its text, in the order helpTopics gives them. The
// count in the type has to match the entries. One entry too many does not compile, but one too few
// does, and leaves a pair of null pointers at the end that the searches below would compare with a
// string. The sample frames and answers are typed in by hand, so a change to the encoding or to
// the decoder's wording does not reach them. @SETTING-NAMES@ stands inside a sentence and its list
// has no newline, while @SET-VALUES@ has a line to itself and its list ends in one.
const std::array<std::pair<const char*, const char*>, 12> kTopics = {{
    {"get", R"(Usage: liftctl get floor PORT
       liftctl get ext ID PORT
       liftctl get SETTING

Asks the unit for one value and prints it alone on a line: a floor (an empty line when the port
holds none), an option name, or a time in seconds.
SETTING is @SETTING-NAMES@.

Examples:
  liftctl get floor 12            -> 123
  liftctl get ext 2 5             -> 7      (port function ext-setting)
  liftctl get docking             -> analog-protocol
  liftctl get unlock1             -> 60
  liftctl --json get floor 12     -> {"command":"get","request":"get floor 12","value":"123","ok":true}
)"},
    {"set", R"(Usage: liftctl set floor PORT FLOOR
       liftctl set ext ID PORT FLOOR
       liftctl set SETTING VALUE

Writes one value and waits for the unit's acknowledgement. Ports and IDs are 1 to 16, a floor is
1 to 5 digits. VALUE is an option name or its number in the window's list, or a time in seconds:
@SET-VALUES@
Examples:
  liftctl set floor 3 123
  liftctl set function ext-setting && liftctl set ext 2 5 7
  liftctl set docking 2            (the same as analog-protocol)
  liftctl set unlock2 90
)"},
    {"delete", R"(Usage: liftctl delete floor PORT
       liftctl delete ext ID PORT

Deletes the floor of one port (or of one extension ID on a port) and waits for the unit to confirm.

Examples:
  liftctl delete floor 16
  liftctl delete ext 3 1
)"},
    {"delete-all", R"(Usage: liftctl delete-all --yes

Deletes every floor the unit holds. Without --yes nothing is sent.

Example:
  liftctl delete-all --yes
)"},
    {"dump", R"(Usage: liftctl dump [FILE]

Reads every setting and the floor of every port into an INI profile, written to FILE (atomically)
or to standard output. When the port function is ext-setting, every extension ID / port pair that
holds a floor is listed too (that reads all 256 pairs). A port without a floor is listed empty.

  [settings]
  docking=analog-protocol
  ...
  function=ext-setting
  [floors]
  port1=123
  port2=
  ...
  [extensions]
  id2.port5=7

Examples:
  liftctl dump unit-a.ini
  liftctl --json dump             (the same values as one JSON object)
)"},
    {"apply", R"(Usage: liftctl apply [--yes] FILE

Writes a profile (as written by dump) into the unit, then reads every value back and lists each
one that differs; the exit status is 1 when any does. Settings are written first (the port
function last among them), then the floors (an empty floor deletes the port's floor), then the
extension floors. A profile may hold only some keys: only those are written and checked. When it
has an [extensions] section, pairs the unit holds but the profile does not list are deleted.
The whole file is checked before anything is sent: a line that is neither a [section] nor
key=value, or a section or key given twice, is refused with its line number. An apply that stops
midway (no answer, Ctrl-C) says how many values it wrote and which request was in flight; running
it again completes the profile.

Before writing, apply reads what the file would delete (port floors it empties, and with
[extensions] the extension floors it does not list). When standard input is a terminal it says what
the file writes and deletes and asks (Enter means no; l lists what is deleted). Otherwise (a script)
it goes ahead only when nothing the unit holds would be deleted, and else exits with 2, nothing
written; --yes writes without reading or asking.

Examples:
  liftctl --port /dev/ttyUSB0 dump unit-a.ini
  liftctl --port /dev/ttyUSB1 apply unit-a.ini
  liftctl --port /dev/ttyUSB1 apply --yes unit-a.ini   (a script that may delete)
)"},
    {"monitor", R"(Usage: liftctl monitor

Prints every frame that arrives on the line, in hex and decoded, until interrupted (Ctrl-C).
Bytes that form no valid frame are printed as such. With --json, one object per line.

Example:
  liftctl --port /dev/ttyUSB0 monitor
  63 02 12 BF FF F1 23 2A  answer to get floor 12: 123
)"},
    {"find", R"(Usage: liftctl [--port DEV]... [--speeds N,N,...] [--timeout MS] find

Looks for the unit on every serial port of `liftctl ports` (or on each --port given, tcp:// names
too), trying each speed in turn, 9600 first, then 1200, 4800, 19200, 38400 and 115200 (or the
--speeds given), with one query of the port function per speed that waits --timeout ms; nothing is
ever written to a unit. The ports are searched at the same time. A port another program holds is
left alone, a terminal that is not a serial port is skipped. One line per port; the exit status is
0 when a unit answered, 1 when none did. LIFTDESK_PORT and --retries are not used.

Example:
  liftctl find
  /dev/ttyUSB0  19200  unit answers (port function: set-floor)
  /dev/ttyUSB1  no answer
  /dev/ttyS0  busy: picocom (pid 123)
)"},
    {"site", R"(Usage: liftctl [--timeout MS] [--retries N] [--json] site status SITE
       liftctl [--timeout MS] [--retries N] [--json] site dump SITE DIR
       liftctl [--timeout MS] [--retries N] site report SITE -o FILE [--format html|csv|json]

Works on every unit of a building at once, as a site file lists them (see docs/site.md):
  [Site]
  Name=Tower A
  Technician=Li Wei
  [Unit Lobby]
  Port=/dev/ttyUSB0        ; or COM3, tcp://HOST:PORT
  Baud=9600                ; optional, default 9600
  Profile=lobby.ini        ; optional: the profile the unit must hold, beside the site file
  Location=Ground floor    ; optional

Units on different lines are read at the same time, units on one line in turn; each is read
whole with queries only: nothing is written to any unit. status prints one line per unit: whether
it answers (or why not) and, with a profile, whether it holds it (or which values differ); the
exit status is 0 only when every unit answers and holds its profile. dump saves each unit's
values into DIR as NAME.ini. report writes the commissioning record to FILE: the site, its
technician, the date and time, this tool's version, and per unit its line, location, state and
every setting and floor as read now against its profile; --format html (a printable page, the
default), csv (a row per unit and item) or json, else from FILE's ending. Its exit status is that
of status, once the record is written. --port, --baud and LIFTDESK_PORT are not used.

Examples:
  liftctl site status tower-a.ini
  Lobby (/dev/ttyUSB0): answers, matches lobby.ini
  Roof (tcp://192.168.1.20:4001): answers, differs from roof.ini in 1 value: [floors] port3 is 7 (the profile: 5)
  Garage (/dev/ttyUSB1): no answer to 'get docking' after 3 attempts of 500 ms
  liftctl site dump tower-a.ini backup/
  liftctl site report tower-a.ini -o tower-a-record.html
)"},
    {"encode", R"(Usage: liftctl encode get|set|delete ... | encode delete-all

Prints the request frame a device command would send, in hex; nothing is opened or sent.
Takes the same words and checks as the device commands.

Examples:
  liftctl encode get floor 12          -> 82 02 12 8F FF FF FF A0
  liftctl encode set floor 3 123       -> 82 01 03 BF FF F1 23 DA
  liftctl encode set ext 2 5 7         -> 82 0B 14 9F FF FF F7 B7
  liftctl encode delete-all            -> 82 0D 00 0F FF FF FF 19
)"},
    {"decode", R"(Usage: liftctl decode HEX...

Explains request or answer frames given in hex, eight bytes each (spaces optional; several frames
may follow one another). A frame that is invalid is explained too (lead byte, checksum, command
code, parameter), and the exit status is then 1.

Each frame is printed in hex, then what it means, as the monitor prints it.

Examples:
  liftctl decode 82 02 12 8F FF FF FF A0
  82 02 12 8F FF FF FF A0  request get floor 12
  liftctl decode 63 05 FF 00 FF FF 0D 11
  63 05 FF 00 FF FF 0D 11  answer to get unlock1: 60
  liftctl decode 8202128FFFFFFFA1
  82 02 12 8F FF FF FF A1  invalid: checksum 0xA1 should be 0xA0
)"},
    {"ports", R"(Usage: liftctl ports

Lists the serial ports this computer has, one a line: the name as --port takes it, then what is
known of the device (its driver or USB adapter). Nothing is opened or sent. A unit behind a
network converter is not listed: give it as --port tcp://HOST:PORT.
With --json, one object: {"command":"ports","ports":[{"port":...,"description":...}],"ok":true}.

Examples:
  liftctl ports
  ttyUSB0  usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0
  liftctl --json ports
)"},
}};
}  // namespace

namespace {
// Width of the name column in both settings lists. setValues also indents its note by it, so the
// note stays under the values when the width changes.
constexpr std::size_t kSettingNameColumn = 10;

// "docking   1 disabled, 2 analog-protocol, ..." or "unlock1   15 to 1200 seconds".
std::string settingLine(const SettingSpec& spec) {
    std::string line = spec.name;
    // Pads with spaces to the column, and leaves at least one space after a name that fills it:
    // "docking" has 7 characters and grows to 10, a name of 10 would grow to 11. The larger of the
    // two sizes also keeps resize from cutting a long name short.
    line.resize(std::max(line.size() + 1, kSettingNameColumn), ' ');
    if (spec.isSeconds())
        return line + std::to_string(spec.minSeconds) + " to " + std::to_string(spec.maxSeconds) + " seconds";
    // Options are numbered from 1 in table order, and the set help offers these numbers as input:
    // "set docking 2" is the same as analog-protocol. Reordering a setting's options therefore
    // changes what the printed numbers mean.
    for (std::size_t i = 0; i < spec.optionCount; ++i)
        line += (i ? ", " : "") + std::to_string(i + 1) + " " + spec.options[i];
    return line;
}

// The overview: a line per setting; the first time says how the unit keeps it.
std::string overviewSettings() {
    std::string out;
    bool timeNoted = false;
    for (const SettingSpec& spec : kSettings) {
        out += "  " + settingLine(spec);
        // The flag is read here before the next line raises it. The other way round, the first
        // time setting would already count as noted and the remark would not appear at all.
        if (spec.isSeconds() && !timeNoted) out += " (the unit keeps multiples of 5)";
        timeNoted = timeNoted || spec.isSeconds();
        out += '\n';
    }
    return out;
}

// `set --help`: times that follow one another share a line, with how the unit keeps them below.
std::string setValues() {
    // Walks the table once and keeps its order. Time settings are held back in times until a
    // setting of another kind, or the end of the table, closes the run; settings with options are
    // written straight away.
    std::string out;
    std::string times;
    // Writes the held times and the note below them, then empties times so that a second call adds
    // nothing. The note is indented by 2 + 10 = 12 spaces, which puts it under the first value.
    // Its example follows from whole-number division: 17 / 5 is 3, and 3 * 5 is 15. Each separate
    // run of times gets the note again.
    const auto endTimes = [&] {
        if (times.empty()) return;
        out += "  " + times + "\n" + std::string(2 + kSettingNameColumn, ' ') +
               "(the unit keeps seconds / 5: 17 is stored and read back as 15)\n";
        times.clear();
    };
    for (const SettingSpec& spec : kSettings) {
        if (spec.isSeconds()) {
            times += (times.empty() ? "" : "     ") + settingLine(spec);
            continue;
        }
        // Times held so far come before this setting in the table, so they have to be written
        // first. When none are held, the call does nothing.
        endTimes();
        out += "  " + settingLine(spec) + '\n';
    }
    // A run of times at the end of the table has no later setting to close it, and would be lost
    // without this call.
    endTimes();
    return out;
}

// "docking, system, ... or function".
std::string settingNames() {
    std::string out;
    // The separator goes in front of each name: none before the first, " or " before the last, a
    // comma before the others, so three names read "a, b or c". The test for the first comes
    // before the test for the last, which keeps a table of one name from starting with " or ".
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        out += std::string(i == 0 ? "" : i + 1 == kSettings.size() ? " or " : ", ") + kSettings[i].name;
    return out;
}

// A help text with the settings table's lists in place of their markers.
std::string withSettings(std::string text) {
    // All three lists are built for whichever text is asked for, also when it holds no marker. The
    // closing @ is part of each marker, so @SETTINGS@ is not found inside @SETTING-NAMES@ and the
    // order of the three does not matter.
    const std::pair<const char*, std::string> lists[] = {
        {"@SETTINGS@", overviewSettings()}, {"@SET-VALUES@", setValues()}, {"@SETTING-NAMES@", settingNames()}};
    // Replaces the first place a marker stands and no later one, so a text that named the same
    // marker twice would show the second to the user. A marker that is absent is passed over. The
    // text is this function's own copy, so the constants stay as they are.
    for (const auto& [marker, list] : lists)
        if (const std::size_t at = text.find(marker); at != std::string::npos)
            text.replace(at, std::string_view(marker).size(), list);
    return text;
}
}  // namespace

// The empty topic stands for the overview and counts as known. Ask here to tell a wrong topic from
// a right one, because helpText answers an unknown name with the overview and gives no sign of it.
bool hasHelpTopic(const std::string& topic) {
    if (topic.empty()) return true;
    for (const auto& entry : kTopics)
        if (topic == entry.first) return true;
    return false;
}

// Lists the command names alone. The overview has no entry in the table, so the empty topic that
// hasHelpTopic accepts is not among them.
std::vector<std::string> helpTopics() {
    std::vector<std::string> topics;
    for (const auto& entry : kTopics) topics.emplace_back(entry.first);
    return topics;
}

std::string helpText(const std::string& topic) {
    // The topic is a std::string, so this compares the characters and not the pointers, and the
    // whole name has to match in the same case: "del" finds nothing. The lists go in before
    // helpForThisSystem is called, so it works on the finished text with no markers left to step
    // around.
    for (const auto& entry : kTopics)
        if (topic == entry.first) return helpForThisSystem(withSettings(entry.second));
    // Reached for the empty topic and for any name not in the table.
    return helpForThisSystem(withSettings(kOverview));
}

}  // namespace liftdesk
