/*
 * Carries out one liftctl command line and turns its outcome into an exit status. run() parses the
 * arguments into line_, which the other methods read, and runCommand() hands over to one method
 * per command; finishOutput() comes last, because a result that could not be written must not
 * count as success. Commands that talk to a single unit get their transport from openLine(), those
 * that make requests through openSession(), while find and site pass on opener hooks from env_.
 * Output goes through the stream pointers in env_, which run() swaps for recording streams under
 * --json, so the commands themselves need not know about it.
 */
#include "cli/liftctl_app.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <istream>
#include <ostream>
#include <streambuf>

#include "base/build_version.h"
#include "base/shown_name.h"
#include "cli/apply_plan_text.h"
#include "cli/exchange_error_text.h"
#include "cli/file_error_text.h"
#include "cli/help_text.h"
#include "cli/line_error_text.h"
#include "cli/json_writer.h"
#include "cli/profile_error_text.h"
#include "cli/site_command.h"
#include "cli/traffic_trace.h"
#include "client/apply_plan.h"
#include "client/profile_transfer.h"
#include "client/unit_client.h"
#include "client/unit_search_line.h"
#include "transport/port_name.h"
#include "protocol/frame_stream.h"
#include "files/system_error.h"
#include "protocol/request_encoder.h"

namespace liftdesk {

namespace {
// After bytes arrive, the monitor waits this long for more before it shows garbage as such.
constexpr int kMonitorQuietMs = 200;
// One kind leaves the switch by break and is served by the return after it, so that the function
// has a value to return on every path. The other switches here that have no default follow the
// same pattern.
const char* verbName(const UnitOperation& op) {
    using Kind = UnitOperation::Kind;
    switch (op.kind) {
    case Kind::GetFloor:
    case Kind::GetExt:
    case Kind::GetSetting:
        return "get";
    case Kind::SetFloor:
    case Kind::SetExt:
    case Kind::SetSetting:
        return "set";
    case Kind::DeleteFloor:
    case Kind::DeleteExt:
        return "delete";
    case Kind::DeleteAll:
        break;
    }
    return "delete-all";
}

// Words of hex digits, with or without blanks, ':' or ',' between bytes and "0x" before them.
bool parseHexWords(const std::vector<std::string>& words, std::vector<std::uint8_t>& bytes, std::string& error) {
    // Digits are gathered across all words first and paired afterwards, so the grouping of the
    // input does not matter: "8202" and "82 02" give the same two bytes.
    std::string digits;
    for (const std::string& word : words) {
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char c = word[i];
            // "0x" counts as a prefix only where a new byte would begin. In "820x02" two digits
            // are already held, so the "0x" is dropped; in "80x02" only one is, so the 0 completes
            // the byte 80 and the x is refused as not hex.
            const bool prefix = c == '0' && i + 1 < word.size() && (word[i + 1] == 'x' || word[i + 1] == 'X') &&
                                digits.size() % 2 == 0;
            if (prefix) {
                ++i;
            } else if (std::isxdigit(static_cast<unsigned char>(c))) {
                digits += c;
            } else if (c != ' ' && c != ':' && c != ',' && c != '\t') {
                error = "'" + word + "' is not hex: give bytes such as 82 02 12 8F FF FF FF A0";
                return false;
            }
        }
    }
    if (digits.size() % 2 != 0) {
        error = "an odd number of hex digits: each byte takes two";
        return false;
    }
    // Only hex digits got this far and their number is even, so stoi always has two valid digits
    // to convert and cannot throw.
    for (std::size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    // Whole frames only, and at least one: no digits at all and 12 bytes are both refused, 16
    // bytes pass as two frames. runDecode() relies on this when it copies frame by frame.
    if (bytes.empty() || bytes.size() % kFrameSize != 0) {
        error = std::to_string(bytes.size()) + " bytes given: a frame is 8 bytes (several frames: a multiple of 8)";
        return false;
    }
    return true;
}

std::string meaningKind(const FrameMeaning& m) {
    switch (m.kind) {
    case FrameMeaning::Kind::Request: return "request";
    case FrameMeaning::Kind::Answer: return "answer";
    case FrameMeaning::Kind::Invalid: break;
    }
    return "invalid";
}

// A message, or a file or port name, as liftctl shows it (base/shown_name.h: "a\nb.ini" is shown as
// a\\nb.ini, ESC as \x1b), so that a name cannot break or forge a line or reach the terminal.
std::string shown(const std::string& text) { return shownName(text); }

// Passes every byte on to another stream buffer and keeps what passed: --json reads it to tell
// whether a command answered on standard output, and what it said on standard error.
class PassThroughRecord : public std::streambuf {
public:
    // The next buffer is borrowed, not owned, and must outlive this one. No buffer area of its own
    // is ever set, so each write arrives in overflow() or xsputn() and is passed on at once.
    explicit PassThroughRecord(std::streambuf* next) : next_(next) {}
    const std::string& text() const { return text_; }

protected:
    int overflow(int c) override {
        // End-of-file as an argument means there is no character to write; not_eof() returns a
        // value that the caller does not take for a failure.
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        text_ += traits_type::to_char_type(c);
        return next_->sputc(traits_type::to_char_type(c));
    }
    std::streamsize xsputn(const char* data, std::streamsize count) override {
        // The text is kept before the next buffer has accepted it, so text() tells what the
        // command tried to print, even when the write fails.
        text_.append(data, static_cast<std::size_t>(count));
        return next_->sputn(data, count);
    }
    // Passes a flush on, so that std::endl and std::flush in a command still reach the real output
    // under --json.
    int sync() override { return next_->pubsync(); }

private:
    std::streambuf* next_;
    std::string text_;
};

// The words of a failure as standard error carried them, without the program's name in front.
std::string failureWords(std::string text) {
    // Standard error may hold several lines: "liftctl: a" and "liftctl: b" become "a; b". Blank
    // lines are left out, and a last line without a newline still counts.
    const std::string prefix = "liftctl: ";
    std::string words;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (line.rfind(prefix, 0) == 0) line.erase(0, prefix.size());
        if (!line.empty()) words += (words.empty() ? "" : "; ") + line;
        at = end + 1;
    }
    return words;
}

// A value the profile does not hold is left out rather than written as null. The floors array
// counts from 0 and ports from 1, so port 1 is read from floors[0]. "extensions" depends on
// hasExtensions and not on the list being empty, so a profile whose extensions are known to be
// none differs from one that says nothing about them.
std::string profileJson(const UnitProfile& profile) {
    JsonWriter settings, floors, extensions;
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        if (profile.settings[i]) settings.field(kSettings[i].name, *profile.settings[i]);
    for (int port = 1; port <= kPortCount; ++port)
        if (const auto& floor = profile.floors[static_cast<std::size_t>(port - 1)]) floors.field(portKey(port), *floor);
    for (const auto& [pair, floor] : profile.extensions) extensions.field(extensionKey(pair.first, pair.second), floor);
    JsonWriter out;
    out.rawField("settings", settings.str()).rawField("floors", floors.str());
    if (profile.hasExtensions) out.rawField("extensions", extensions.str());
    return out.str();
}
}  // namespace

// Returns the status so that a caller can report and leave in a single return statement;
// deviceError() works the same way.
int LiftctlApp::usageError(const std::string& message) {
    *env_.err << "liftctl: " << shown(message) << "\n";
    return kExitUsage;
}

// Puts the port in front of the message, so the text passed in should not name it again;
// openLine() checks for that before it calls this.
int LiftctlApp::deviceError(const std::string& message) {
    *env_.err << "liftctl: " << shown(line_.options.port) << ": " << shown(message) << "\n";
    return kExitDeviceFailure;
}

// Order matters here: line_ must be filled before anything else, the commands run with the
// recording streams in place, and the real streams are back in env_ before finishOutput() flushes
// and checks them.
int LiftctlApp::run(const std::vector<std::string>& args) {
    line_ = parseCommandLine(args, env_.portFromEnvironment);
    // An output closed from the start could never tell what a command did: nothing is sent.
    if (!*env_.out) return finishOutput(kExitSuccess);
    if (!line_.options.json) return finishOutput(runCommand());

    // With --json every command answers with an object on standard output, a failure too: one that
    // printed none gets {"command":...,"ok":false,"error":{...}} beside its words on standard error.
    std::ostream* const out = env_.out;
    std::ostream* const err = env_.err;
    // The recorders write straight into the buffers of the real streams, so output still appears
    // while the command runs and not only at its end.
    PassThroughRecord outRecord(out->rdbuf()), errRecord(err->rdbuf());
    std::ostream recordedOut(&outRecord), recordedErr(&errRecord);
    env_.out = &recordedOut;
    env_.err = &recordedErr;
    const int status = runCommand();
    recordedOut.flush();
    recordedErr.flush();
    // The recorders are locals of this function, so env_ must not keep pointing at them once it
    // returns.
    env_.out = out;
    env_.err = err;
    // A failed write marks only the recording stream, since the real stream's buffer was used
    // without the stream itself. The mark is copied over so that finishOutput() notices the loss.
    if (!recordedOut) out->setstate(std::ios::badbit);
    // A command that failed but printed its own object, such as decode with an invalid frame, gets
    // no second one. Success without output is left as it is too.
    if (status != kExitSuccess && outRecord.text().empty()) {
        JsonWriter error;
        error.field("status", status).field("message", failureWords(errRecord.text()));
        *out << JsonWriter().field("command", commandName(args)).field("ok", false).rawField("error", error.str()).str()
             << "\n";
    }
    return finishOutput(status);
}

// Names the command for the error object in run(). When parsing did not end in a command to run,
// line_.command cannot be relied on, so the name is looked for in the raw arguments.
std::string LiftctlApp::commandName(const std::vector<std::string>& args) const {
    if (line_.outcome == CommandLine::Outcome::Version) return "version";
    if (line_.outcome != CommandLine::Outcome::Run) {
        // A line not understood: the command it names, when it names one.
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& word = args[i];
            // The word after an option that takes a value is stepped over, so that a value is not
            // mistaken for the command.
            if (takesValue(word)) {
                ++i;
            } else if (!word.empty() && word[0] != '-') {
                // The first bare word decides, whatever follows it. A word without a help topic,
                // and "help" itself, are reported as "usage".
                return hasHelpTopic(word) && word != "help" ? word : "usage";
            }
        }
        return "usage";
    }
    switch (line_.command.verb) {
    case CliCommand::Verb::Operation: return verbName(line_.command.op);
    case CliCommand::Verb::Dump: return "dump";
    case CliCommand::Verb::Apply: return "apply";
    case CliCommand::Verb::Monitor: return "monitor";
    case CliCommand::Verb::Encode: return "encode";
    case CliCommand::Verb::Ports: return "ports";
    case CliCommand::Verb::Find: return "find";
    case CliCommand::Verb::Site: return "site";
    case CliCommand::Verb::Decode: break;
    }
    return "decode";
}

// Turns lost output into a failure. The flush comes first, so that errors held back by buffering
// show up before the hook and the stream state are asked.
int LiftctlApp::finishOutput(int status) {
    env_.out->flush();
    int error = env_.finishOutput ? env_.finishOutput() : 0;
    // The stream knows only that it failed, not why, so EIO stands in when the hook gave no error
    // number.
    if (!error && !*env_.out) error = EIO;
    if (!error) return status;
    *env_.err << "liftctl: could not write the output: " << systemErrorText(error) << "\n";
    // A command's own failure is kept, as it says more than the write error; only a success is
    // replaced.
    return status == kExitSuccess ? kExitDeviceFailure : status;
}

// Usage errors, help and the version are answered here without opening a device. Past the first
// switch the outcome is Run, so line_.command may be read.
int LiftctlApp::runCommand() {
    switch (line_.outcome) {
    case CommandLine::Outcome::UsageError:
        *env_.err << "liftctl: " << shown(line_.error) << "\n";
        return kExitUsage;
    case CommandLine::Outcome::Help:
        *env_.out << helpText(line_.helpTopic);
        return kExitSuccess;
    case CommandLine::Outcome::Version:
        if (line_.options.json)
            *env_.out << JsonWriter()
                             .field("command", "version")
                             .field("program", "liftctl")
                             .field("version", productVersion())
                             .field("build", buildName())
                             .field("ok", true)
                             .str()
                      << "\n";
        else
            *env_.out << versionText("liftctl");
        return kExitSuccess;
    case CommandLine::Outcome::Run:
        break;
    }
    switch (line_.command.verb) {
    case CliCommand::Verb::Operation: return runOperation();
    case CliCommand::Verb::Dump: return runDump();
    case CliCommand::Verb::Apply: return runApply();
    case CliCommand::Verb::Monitor: return runMonitor();
    case CliCommand::Verb::Encode: return runEncode();
    case CliCommand::Verb::Ports: return runPorts();
    case CliCommand::Verb::Find: return runFind();
    case CliCommand::Verb::Site: return runSite();
    case CliCommand::Verb::Decode: break;
    }
    return runDecode();
}

// Commands that only read, dump and the get operations, use WhenAnswersFail; anything else that
// opens a line through openLine(), apply and monitor included, uses AtOpen. A new command falls
// under AtOpen unless it is added here.
OpenersLook LiftctlApp::openersLook() const {
    const CliCommand& command = line_.command;
    const bool asksOnly = command.verb == CliCommand::Verb::Dump ||
                          (command.verb == CliCommand::Verb::Operation && command.op.isQuery());
    return asksOnly ? OpenersLook::WhenAnswersFail : OpenersLook::AtOpen;
}

// Returns null after reporting the failure and setting status; on success status is left
// untouched, so callers start it at kExitSuccess and return it only when they get null.
std::unique_ptr<Transport> LiftctlApp::openLine(int& status) {
    std::string error;
    std::unique_ptr<Transport> transport =
        env_.openTransport ? env_.openTransport(line_.options.port, line_.options.baud, openersLook(), error) : nullptr;
    if (!transport) {
        // The reason names the device (or the converter's address) itself as a rule: once is enough.
        const std::string& port = line_.options.port;
        // For a TCP port name the error may mention only the host, so a match on either the full
        // name or the host counts as naming the device. With port COM3, an error containing "COM3"
        // is printed as it is, and "access denied" gets the port put in front by deviceError().
        TcpAddress address;
        const bool named = !error.empty() && (error.find(port) != std::string::npos ||
                                              (parseTcpPortName(port, address) &&
                                               error.find(address.host) != std::string::npos));
        if (named) {
            *env_.err << "liftctl: " << shown(error) << "\n";
            status = kExitDeviceFailure;
        } else {
            status = deviceError(error.empty() ? "cannot open the device" : error);
        }
        return nullptr;
    }
    // The trace takes the transport over and stands in its place, so the commands above it work
    // the same with and without --trace.
    if (line_.options.trace) transport = std::make_unique<TrafficTrace>(std::move(transport), *env_.err);
    return transport;
}

// The line and the pairing over it, for the commands that make requests.
struct LiftctlApp::Session {
    Session(std::unique_ptr<Transport> line, const CliOptions& options, const PairedExchange::Clock& clock)
        : transport(std::move(line)), exchange(*transport, options.timeoutMs, options.retries, clock), client(exchange) {}

    // The order of these members is needed: exchange is built on *transport and client on
    // exchange, and members are built in the order of declaration and destroyed in reverse. The
    // transport thus outlives whatever uses it.
    std::unique_ptr<Transport> transport;
    PairedExchange exchange;
    UnitClient client;
};

// The status contract is that of openLine(): null means the failure is already reported and status
// is set.
std::unique_ptr<LiftctlApp::Session> LiftctlApp::openSession(int& status) {
    std::unique_ptr<Transport> transport = openLine(status);
    if (!transport) return nullptr;
    return std::make_unique<Session>(std::move(transport), line_.options, env_.clock);
}

// Sends one get, set or delete request. A query prints the bare value, so that a script can use it
// directly; a change prints its label and "done".
int LiftctlApp::runOperation() {
    int status = kExitSuccess;
    const std::unique_ptr<Session> session = openSession(status);
    if (!session) return status;

    const UnitOperation& op = line_.command.op;
    const OperationResult run = session->client.run(op);
    if (!run) return deviceError(exchangeErrorText(run.error()));
    const OperationAnswer& result = run.value();

    const std::string label = operationLabel(op);
    if (line_.options.json) {
        JsonWriter json;
        json.field("command", verbName(op)).field("request", label);
        // Only a query has a value to show, so a set or delete object has no "value" field at all.
        if (op.isQuery()) json.field("value", result.value);
        *env_.out << json.field("ok", true).str() << "\n";
    } else if (op.isQuery()) {
        *env_.out << result.value << "\n";
    } else {
        *env_.out << label << ": done\n";
    }
    return kExitSuccess;
}

int LiftctlApp::runDump() {
    int status = kExitSuccess;
    const std::unique_ptr<Session> session = openSession(status);
    if (!session) return status;

    // The whole unit is read before anything is written, so a failed dump neither touches an
    // existing file nor prints half a profile.
    const Result<UnitProfile> dumped = dumpUnit(session->client);
    if (!dumped) return deviceError(exchangeErrorText(dumped.error()));
    const UnitProfile& profile = dumped.value();

    // "-", like no file at all, is standard output.
    const std::string file = line_.command.file == "-" ? std::string() : line_.command.file;
    if (!file.empty()) {
        if (const Result<Done> saved = profile.toIni().saveAtomic(file); !saved) {
            *env_.err << "liftctl: cannot write the profile to " << shown(file) << ": "
                      << shown(fileErrorText(saved.error())) << "\n";
            return kExitDeviceFailure;
        }
    }
    // With a file the object gives only its name and the number of values; the profile itself is
    // in the output only when no file was named.
    if (line_.options.json) {
        JsonWriter json;
        json.field("command", "dump");
        if (file.empty())
            json.rawField("profile", profileJson(profile));
        else
            json.field("file", file).field("values", static_cast<long long>(profile.valueCount()));
        *env_.out << json.field("ok", true).str() << "\n";
    } else if (file.empty()) {
        *env_.out << profile.toIni().serialize();
    } else {
        *env_.out << "dumped " << profile.valueCount() << " values to " << shown(file) << "\n";
    }
    return kExitSuccess;
}

// The profile is read and checked in full before the line is opened, so a bad file is refused
// without touching the unit. Then come the confirmation, unless given on the command line, the
// writing and the report.
int LiftctlApp::runApply() {
    const std::string& path = line_.command.file;
    const std::string file = shown(path);  // as messages show it
    // A stop while a large profile is read ends the read within a few thousand lines.
    const Result<IniDocument> ini = IniDocument::read(path, env_.interrupted);
    // A stop during the read is told apart from an unreadable file: it ends with kExitInterrupted,
    // the other with a usage error.
    if (!ini && ini.error().code == ErrorCode::Interrupted) {
        *env_.err << "liftctl: interrupted while reading the profile " << file << "; nothing was sent\n";
        return kExitInterrupted;
    }
    if (!ini) return usageError("cannot read the profile " + file + ": " + fileErrorText(ini.error()));
    const Result<UnitProfile, ProfileRefusal> checked = UnitProfile::fromIni(ini.value());
    if (!checked) return usageError(file + ": " + profileErrorText(checked.error()));
    const UnitProfile& profile = checked.value();

    // Set up before the line is opened, so that a Ctrl-C from here on sets the flag and the
    // command can still report how far it got, instead of ending the process halfway through.
    if (env_.catchInterrupts) env_.catchInterrupts();
    int status = kExitSuccess;
    const std::unique_ptr<Session> session = openSession(status);
    if (!session) return status;
    // A stop ends the wait for an answer and any further request; what was written is reported.
    session->exchange.stopWhen(env_.interrupted);
    // With the confirmation given on the command line the plan is not made here, so its reading of
    // the unit is skipped. Otherwise kExitSuccess from confirmApply() means go ahead, and any
    // other status is returned as it is.
    if (!line_.command.confirmed) {
        if (const int refused = confirmApply(*session, file, profile); refused != kExitSuccess) return refused;
    }
    const ApplyReport report = applyProfile(session->client, profile, env_.interrupted);

    // The object is printed after a failed apply too, with what was written and checked so far. As
    // the output is then not empty, run() adds no error object of its own.
    if (line_.options.json) {
        std::string differences = "[";
        for (const ProfileDifference& d : report.differences) {
            // The text starts as "[", so a length above 1 means an entry is already there and a
            // comma is due.
            if (differences.size() > 1) differences += ',';
            differences += JsonWriter()
                               .field("section", d.section)
                               .field("key", d.key)
                               .field("profile", d.profile)
                               .field("unit", d.unit)
                               .str();
        }
        JsonWriter json;
        json.field("command", "apply").field("file", path).field("written", report.written);
        json.field("checked", report.checked).field("removed", report.removed);
        json.rawField("differences", differences + "]");
        if (report.error)
            json.rawField("error", JsonWriter()
                                       .field("status", report.interrupted() ? kExitInterrupted : kExitDeviceFailure)
                                       .field("message", exchangeErrorText(*report.error))
                                       .str())
                .field("in_flight", report.inFlight);
        json.field("ok", report.ok());
        *env_.out << json.str() << "\n";
    } else {
        // Each difference gets its line even if the apply also ended in an error; the "applied"
        // line appears only when report.ok() holds.
        for (const ProfileDifference& d : report.differences)
            *env_.out << "differs [" << d.section << "] " << d.key << ": profile '" << d.profile << "', unit '" << d.unit
                      << "'\n";
        if (report.ok())
            *env_.out << "applied " << file << ": " << report.written << " values written, " << report.checked
                      << " read back, all equal" << (report.removed ? ", " + std::to_string(report.removed) +
                                                                          " unlisted extension floors deleted"
                                                                    : std::string())
                      << "\n";
    }
    // An error comes before the differences: with both, the status tells of the broken-off apply,
    // and the differences were already printed above.
    if (report.error) {
        deviceError(exchangeErrorText(*report.error));
        *env_.err << "liftctl: " << applyProgressText(report, profile) << "\n";
        return report.interrupted() ? kExitInterrupted : kExitDeviceFailure;
    }
    if (!report.differences.empty())
        return deviceError(std::to_string(report.differences.size()) + " value(s) read back differ from " + file);
    return kExitSuccess;
}

// Reads from the unit what the profile would change and decides whether to go on: kExitSuccess
// lets runApply() write, any other status stops it with the reason already printed. Nothing is
// written to the unit here. The question goes to standard error, so standard output holds only the
// result.
int LiftctlApp::confirmApply(Session& session, const std::string& file, const UnitProfile& profile) {
    const Result<ApplyPlan> planned = planApply(session.client, profile, env_.interrupted);
    if (!planned) {
        deviceError(exchangeErrorText(planned.error()));
        *env_.err << "liftctl: apply stopped while reading what " << file << " would delete; nothing was written\n";
        return planned.error().code == ErrorCode::Interrupted ? kExitInterrupted : kExitDeviceFailure;
    }
    const ApplyPlan& plan = planned.value();
    // Without a terminal to ask on, a plan that deletes nothing goes ahead without a question,
    // while one that deletes is refused until it is confirmed on the command line.
    if (!env_.inIsTerminal || !env_.in) {
        if (!plan.deletesAnything()) return kExitSuccess;
        // Nobody can be asked: a script deletes only what it says it means to.
        return usageError(file + " " + planDeletesText(plan) +
                          " the unit holds; nothing was written: add --yes to allow it (standard input is not a "
                          "terminal, so nobody could be asked)");
    }
    *env_.err << file << " " << planWritesText(plan) << "\nand " << planDeletesText(plan)
              << (plan.deletesAnything() ? " the unit holds" : "") << ".\n";
    // Goes round again only after the list was shown; any other answer returns.
    for (;;) {
        *env_.err << (plan.deletesAnything() ? "Write it into the unit? [y/N, l lists what is deleted] "
                                             : "Write it into the unit? [y/N] ")
                  << std::flush;
        std::string answer;
        const bool read = static_cast<bool>(std::getline(*env_.in, answer));
        // Tested before the answer is looked at, because a Ctrl-C can make the read fail just as
        // the end of input does, and would otherwise be reported as a cancelled apply.
        if (env_.interrupted && env_.interrupted->load()) {
            *env_.err << "\nliftctl: interrupted; nothing was written\n";
            return kExitInterrupted;
        }
        // Makes "Y" and "Yes" count as well. The cast to unsigned char is needed because tolower()
        // is undefined for the negative values a plain char can have.
        for (char& c : answer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // When nothing would be deleted the prompt does not offer the list, and "l" then cancels
        // like any other unknown answer.
        if (read && (answer == "l" || answer == "list") && plan.deletesAnything()) {
            *env_.err << planDeletesList(plan);
            continue;
        }
        if (read && (answer == "y" || answer == "yes")) return kExitSuccess;
        // At the end of input no Enter ended the prompt's line, so the message below would
        // otherwise follow it on the same line.
        if (!read) *env_.err << "\n";
        // Just pressing Enter ends here too, as the capital N in the prompt promises.
        return usageError("apply cancelled; nothing was written");
    }
}

// Prints each frame seen on the line until interrupted, until the line is gone or until the output
// fails. It sends nothing itself and so opens a bare transport instead of a session.
int LiftctlApp::runMonitor() {
    if (env_.catchInterrupts) env_.catchInterrupts();
    int status = kExitSuccess;
    const std::unique_ptr<Transport> transport = openLine(status);
    if (!transport) return status;

    // Both leads: on a shared or looped-back line the requests are worth seeing too.
    FrameStream cutter{FramePolicy::resynchronising({kResponseLead, kRequestLead})};
    // Each entry ends with std::endl and not "\n": the flush lets a pipe or log show a frame when
    // it arrives, and makes a closed output visible to the loop's test.
    auto print = [&](const std::string& hex, const std::string& kind, const std::string& meaning) {
        if (line_.options.json)
            *env_.out << JsonWriter()
                             .field("command", "monitor")
                             .field("time", timeOfDayStamp())
                             .field("frame", hex)
                             .field("kind", kind)
                             .field("meaning", meaning)
                             .field("ok", true)
                             .str()
                      << std::endl;
        else
            *env_.out << hex << "  " << meaning << std::endl;
    };
    auto printSkipped = [&] {
        const std::vector<std::uint8_t> skipped = cutter.takeSkipped();
        if (!skipped.empty()) print(bytesToHex(skipped.data(), skipped.size()), "garbage", "not a frame");
    };

    // Asleep while the line is quiet: a wait without a time limit, which Ctrl-C ends. Garbage is
    // shown once the line has been quiet for a moment, in one piece rather than byte by byte.
    std::uint8_t buffer[256];
    // -1 waits without a limit. The value changes after every read, as set at the end of the loop.
    int waitMs = -1;
    // A monitor whose output is gone has nobody to show frames to.
    while (!(env_.interrupted && env_.interrupted->load()) && *env_.out) {
        // Below 0 the line is gone, 0 means the wait ended without bytes, and above 0 is the
        // number of bytes read.
        const long n = transport->receive(buffer, sizeof buffer, waitMs);
        if (n < 0) return deviceError(exchangeErrorText(transport->goneError()));
        cutter.feed(buffer, static_cast<std::size_t>(n));
        // One read may complete a frame begun earlier and bring several more, so frames are taken
        // until none is left.
        while (const std::optional<FrameBytes> frame = cutter.next()) {
            // Skipped bytes are printed before the frame, which keeps the output in the order of
            // the line.
            printSkipped();
            const FrameMeaning meaning = decodeFrame(*frame);
            print(frameToHex(*frame), meaningKind(meaning), describeMeaning(meaning));
        }
        if (n == 0) {
            // Quiet after bytes: a partial frame will not be completed now.
            cutter.dropPartial();
            printSkipped();
        }
        // Each arrival starts the quiet time anew: bytes at 0 ms and 150 ms keep the wait going
        // until 350 ms. If nothing more comes, that read gives 0, the garbage is shown and the
        // next wait has no limit again.
        waitMs = n > 0 ? kMonitorQuietMs : -1;
    }
    // Bytes skipped shortly before the stop have not had their quiet time yet, so they are shown
    // here.
    printSkipped();
    // Being interrupted is the normal end of the monitor, so it counts as success and not as
    // kExitInterrupted.
    return kExitSuccess;
}

// Finding no port is not an error here: the text output is then empty and the list is "[]", both
// with success. runFind() treats the same case as a failure.
int LiftctlApp::runPorts() {
    // One port a line, as --port takes it, then what else is known; with --json one object, as
    // every command prints, with the ports in a list.
    std::string ports = "[";
    for (const SerialPortEntry& port : env_.listPorts ? env_.listPorts() : std::vector<SerialPortEntry>()) {
        if (line_.options.json) {
            // The fields go in without shown(), since JsonWriter does its own escaping and a
            // program reading them needs the real names.
            if (ports.size() > 1) ports += ',';
            ports += JsonWriter().field("port", port.name).field("description", port.description)
                         .field("manufacturer", port.manufacturer).field("hardware_id", port.hardwareId)
                         .field("serial_number", port.serialNumber).str();
        } else {
            *env_.out << shown(port.name) << (port.description.empty() ? "" : "  " + shown(port.description)) << "\n";
        }
    }
    if (line_.options.json)
        *env_.out << JsonWriter().field("command", "ports").rawField("ports", ports + "]").field("ok", true).str() << "\n";
    return kExitSuccess;
}

namespace {
// The port as find opens and names it: a scanned port by its device file.
std::string searchName(const SerialPortEntry& port) {
#ifdef _WIN32
    return port.name;
#else
    // Without a path the device file is made from the name: "ttyUSB0" becomes "/dev/ttyUSB0".
    return port.path.empty() ? "/dev/" + port.name : port.path;
#endif
}

// These words are the "result" values of find --json, so scripts may depend on their spelling; the
// wording for people is in findingText().
const char* findingKind(PortFinding::Kind kind) {
    switch (kind) {
    case PortFinding::Kind::Answered: return "answers";
    case PortFinding::Kind::NoAnswer: return "no-answer";
    case PortFinding::Kind::Busy: return "busy";
    case PortFinding::Kind::Skipped: return "skipped";
    case PortFinding::Kind::Failed: return "failed";
    case PortFinding::Kind::NotSent: return "not-sent";
    case PortFinding::Kind::Cancelled: break;
    }
    return "cancelled";
}

// What follows the port (and the speed) on the finding's line.
std::string findingText(const PortFinding& finding) {
    // The same text serves as the "reason" field under --json, so a change of wording shows up
    // there as well.
    switch (finding.kind) {
    case PortFinding::Kind::Answered: return "unit answers (port function: " + finding.portFunction + ")";
    case PortFinding::Kind::NoAnswer: return "no answer";
    case PortFinding::Kind::Busy:
        return "busy: " + (finding.error.holder.empty() ? std::string("held by another program") : finding.error.holder);
    case PortFinding::Kind::Skipped:
        // The program's own terminal is known by the error code, the other two cases by the detail
        // text; an unknown detail gets the general wording.
        if (finding.error.code == ErrorCode::OwnTerminal) return "skipped: this terminal, not a serial port";
        if (finding.error.detail == kSkippedConsole) return "skipped: the system console, not a serial port";
        if (finding.error.detail == kSkippedTerminal) return "skipped: a terminal, not a serial port";
        return "skipped: not a serial port";
    case PortFinding::Kind::Failed: return "cannot open: " + lineErrorText(finding.error);
    case PortFinding::Kind::NotSent: return "could not send (flow control or a stalled line)";
    case PortFinding::Kind::Cancelled: break;
    }
    return "stopped";
}
}  // namespace

// Every port at each speed, up to kSearchWorkers ports at once; queries only. One line per port, in
// order.
int LiftctlApp::runFind() {
    // Ports given on the command line are searched exactly as written; only when there are none
    // does the system's list take their place.
    std::vector<std::string> ports = line_.options.ports;
    if (ports.empty())
        for (const SerialPortEntry& port : env_.listPorts ? env_.listPorts() : std::vector<SerialPortEntry>())
            ports.push_back(searchName(port));
    if (ports.empty()) {
        *env_.err << "liftctl: find: no serial port found (give --port DEV to search one)\n";
        return kExitDeviceFailure;
    }
    // Ctrl-C ends each port's search after the wait in hand, and what was found is still reported.
    if (env_.catchInterrupts) env_.catchInterrupts();
    UnitSearchOptions options;
    // Speeds given on the command line replace the default list and are not added to it.
    if (!line_.options.speeds.empty()) options.speeds = line_.options.speeds;
    options.waitMs = line_.options.timeoutMs;
    // A copy, so that wrapping it for --trace below leaves the hook in env_ as it was.
    SearchLineOpener open = env_.openSearchLine;
    if (line_.options.trace && open) {
        // Each port's frames, as every command shows them, the port named after the time.
        open = [open, this](const std::string& port, long speed) -> Result<SearchLine> {
            // This calls the opener as it was before the wrapping, because the lambda holds its
            // own copy of it; a capture by reference would make it call itself without end.
            Result<SearchLine> opened = open(port, speed);
            // A failed open passes through unchanged, so the finder sees the same error with and
            // without --trace.
            if (opened)
                opened.value().transport = std::make_unique<TrafficTrace>(std::move(opened.value().transport), *env_.err,
                                                                          [port] { return timeOfDayStamp() + " " + port; });
            return opened;
        };
    }
    const UnitFinder finder(open, options, env_.searchPortIdentity);
    // The search is over before the first line is printed, so nothing appears on standard output
    // while ports are still being tried.
    const std::vector<PortFinding> findings = finder.search(ports, env_.interrupted);

    for (const PortFinding& finding : findings) {
        const bool answered = finding.kind == PortFinding::Kind::Answered;
        if (line_.options.json) {
            JsonWriter json;
            json.field("command", "find").field("port", finding.port).field("result", findingKind(finding.kind));
            // The speed is given only for a port that answered and only when it is above 0;
            // otherwise the field is left out rather than shown as 0.
            if (answered && finding.speed > 0) json.field("speed", static_cast<long long>(finding.speed));
            if (answered) json.field("function", finding.portFunction);
            // The holder may be an empty string here; the "reason" field then says "held by
            // another program".
            if (finding.kind == PortFinding::Kind::Busy) json.field("holder", finding.error.holder);
            // "answers" and "no-answer" explain themselves, so only the remaining results carry a
            // reason.
            if (!answered && finding.kind != PortFinding::Kind::NoAnswer) json.field("reason", findingText(finding));
            *env_.out << json.field("ok", answered).str() << "\n";
        } else {
            const std::string speed = answered && finding.speed > 0 ? std::to_string(finding.speed) + "  " : "";
            *env_.out << shown(finding.port) << "  " << speed << shown(findingText(finding)) << "\n";
        }
    }
    // One answering port is enough for success, even if others failed or the search was
    // interrupted. Only without an answer does the flag decide between kExitInterrupted and
    // kExitDeviceFailure.
    if (anyAnswered(findings)) return kExitSuccess;
    return env_.interrupted && env_.interrupted->load() ? kExitInterrupted : kExitDeviceFailure;
}

int LiftctlApp::runSite() {
    // Ctrl-C ends each unit's reading after the request in hand; what was read is still reported.
    if (env_.catchInterrupts) env_.catchInterrupts();
    // Collects what runSiteCommand() needs from line_ and env_, so that the site code does not
    // depend on this class.
    SiteCommandContext context;
    context.action = line_.command.siteAction;
    context.siteFile = line_.command.file;
    context.folder = line_.command.folder;
    context.output = line_.options.output;
    context.format = line_.options.format;
    // Without a clock hook the time stays an empty string.
    context.madeAt = env_.now ? env_.now() : std::string();
    context.version = "liftctl " + versionLine();
    context.json = line_.options.json;
    context.options.timeoutMs = line_.options.timeoutMs;
    context.options.retries = line_.options.retries;
    context.openLine = env_.openSiteLine;
    context.identity = env_.searchPortIdentity;
    context.stop = env_.interrupted;
    // Taken from env_ at this moment: under --json these are run()'s recording streams, so the
    // site command's output is recorded like that of the others.
    context.out = env_.out;
    context.err = env_.err;
    const int status = runSiteCommand(context);
    // Only a failure is turned into kExitInterrupted. A command that succeeded keeps its status,
    // even if Ctrl-C came at the very end.
    return status != kExitSuccess && env_.interrupted && env_.interrupted->load() ? kExitInterrupted : status;
}

// Shows the frame a request would be sent as, without opening a line, so it works with no unit
// connected.
int LiftctlApp::runEncode() {
    const UnitOperation& op = line_.command.op;
    const std::string hex = frameToHex(encodeRequest(op)->bytes);
    if (line_.options.json)
        *env_.out << JsonWriter()
                         .field("command", "encode")
                         .field("request", operationLabel(op))
                         .field("frame", hex)
                         .field("ok", true)
                         .str()
                  << "\n";
    else
        *env_.out << hex << "\n";
    return kExitSuccess;
}

// Explains frames given as hex, without opening a line. Input that is not whole frames is a usage
// error and prints no frame; a well-sized but invalid frame is printed with its meaning like the
// rest.
int LiftctlApp::runDecode() {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!parseHexWords(line_.command.hexWords, bytes, error)) return usageError("decode: " + error);

    bool allValid = true;
    std::string frames = "[";
    for (std::size_t at = 0; at < bytes.size(); at += kFrameSize) {
        FrameBytes frame;
        // parseHexWords() let only multiples of kFrameSize through, so there are always enough
        // bytes left to copy; 16 bytes give the offsets 0 and 8.
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kFrameSize, frame.begin());
        const FrameMeaning meaning = decodeFrame(frame);
        // One invalid frame makes the whole command fail, but the loop goes on, so the frames
        // after it are still explained.
        allValid = allValid && meaning.kind != FrameMeaning::Kind::Invalid;
        if (line_.options.json) {
            if (frames.size() > 1) frames += ',';
            frames += JsonWriter()
                          .field("frame", frameToHex(frame))
                          .field("kind", meaningKind(meaning))
                          .field("meaning", describeMeaning(meaning))
                          .str();
        } else {
            *env_.out << frameToHex(frame) << "  " << describeMeaning(meaning) << "\n";
        }
    }
    if (line_.options.json)
        *env_.out << JsonWriter().field("command", "decode").rawField("frames", frames + "]").field("ok", allValid).str()
                  << "\n";
    return allValid ? kExitSuccess : kExitDeviceFailure;
}

}  // namespace liftdesk
