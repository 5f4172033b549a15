/*
 * Turns an Error about the line into the English a user reads. lineErrorText first takes out two
 * failures of a line already open, then lets describePort decide whether the subject is a network
 * name and passes the Error to networkOpenText or serialOpenText. Both switch on the code and end
 * in a general sentence with the system's words for a code they do not single out. tcpNameText
 * reads a name afresh to say what is malformed in it; networkOpenText falls back on it for a bad
 * address.
 */
#include "cli/line_error_text.h"

#include "transport/device_diagnosis.h"

#include "files/system_error.h"
#include "transport/line.h"
#include "transport/line_description.h"
#include "transport/port_name.h"

namespace liftdesk {

namespace {
// "HOST:PORT" of a tcp:// name, or the name itself when it cannot be read.
std::string endpointOf(const std::string& name) { return describePort(name).shownName; }

// A name that does not parse comes back whole, so the sentence still shows which name failed.
std::string hostOf(const std::string& name) {
    TcpAddress address;
    return parseTcpPortName(name, address) ? address.host : name;
}

// Why the name is not one: "it does not start with tcp://", "the port 70000 is outside 1 to 65535".
std::string tcpNameProblemWords(const TcpNameReading& reading) {
    // There is no default, so a compiler that warns about unhandled enumerators points here when
    // TcpNameProblem gains one. None ends at the empty string below.
    switch (reading.problem) {
    case TcpNameProblem::None: break;
    case TcpNameProblem::NotTcp: return "it does not start with tcp://";
    case TcpNameProblem::NoClosingBracket: return "the IPv6 address has no closing bracket";
    case TcpNameProblem::EmptyBrackets: return "the brackets hold no address";
    case TcpNameProblem::NotIpv6InBrackets: return "the brackets hold something other than an IPv6 address";
    case TcpNameProblem::PortMissing: return "the port is missing: add :PORT";
    case TcpNameProblem::PortNumberMissing: return "the port number is missing after the colon";
    case TcpNameProblem::PortNotNumber:
        return "the port \"" + reading.portText + "\" is not a number (the name ends at the port)";
    case TcpNameProblem::PortOutOfRange: return "the port " + reading.portText + " is outside 1 to 65535";
    case TcpNameProblem::Ipv6WithoutBrackets: return "an IPv6 address goes in brackets, e.g. tcp://[::1]:4001";
    case TcpNameProblem::HostMissing: return "the host is missing before the port";
    case TcpNameProblem::HostTooLong: return "the host name is longer than 253 characters";
    case TcpNameProblem::HostCharacter: return "the host holds a character no host name has";
    }
    return {};
}

// 0 means no system error number came with the Error; its system text could not explain a failure.
std::string systemWords(int systemError) { return systemError ? systemErrorText(systemError) : "unknown error"; }

// The meaning of detail depends on the code: for InUse it tells how the port is held, for BadSpeed
// it is the refused speed. An empty group or holder means that fact is not known or does not
// exist, and selects a different sentence.
std::string serialOpenText(const Error& e) {
    const std::string& path = e.subject;
    switch (e.code) {
    case ErrorCode::NoSuchDevice:
        return "There is no device " + path + ": check the port name and that the adapter is plugged in.";
    case ErrorCode::PermissionDenied:
        if (e.group.empty()) {
#ifdef _WIN32
            return "No permission to open " + path + ": ask an administrator for access to it.";
#else
            // Joining a group would not help: no group but root's may use the device.
            return "No permission to open " + path + ", and no group of users may use it: ask an administrator for access, " +
                   "or for a udev rule such as this line in " + kUdevRulesFile + ": " + udevRuleFor(path);
#endif
        }
        // Reached only with a group to name. Group membership is read at login, hence the advice
        // to log out.
        return "No permission to open " + path + ": join the group \"" + e.group + "\" (sudo usermod -aG " + e.group +
               " $USER), then log out and in again for it to take effect.";
    case ErrorCode::InUse:
        // The holder is tested first because the sentences below all name it. A detail that
        // matches neither constant still gives the holder, without saying how the port is held.
        if (e.holder.empty()) return path + " is in use by another program.";
        if (e.detail == kHeldOpen)
            return path + " is in use by another program: " + e.holder +
                   " has it open (without a lock) and would take the unit's answers.";
        if (e.detail == kHeldByLockFile)
            return path + " is in use by another program: " + e.holder + " (its lock file is in the lock folder).";
        return path + " is in use by another program: " + e.holder + ".";
    case ErrorCode::BadSpeed: return "The line " + path + " cannot take a speed of " + e.detail + " bit/s.";
    case ErrorCode::NotSerial: return path + " is not a serial port.";
    case ErrorCode::OwnTerminal:
        return path + " is the terminal this program runs in, not a serial port: give the port the unit is on "
                      "(such as /dev/ttyUSB0).";
    default: break;
    }
    // Also serves codes that have no case above; the system's words then carry the reason.
    return "Cannot open " + path + ": " + systemWords(e.systemError) + ".";
}

std::string networkOpenText(const Error& e) {
    const std::string endpoint = endpointOf(e.subject);
    switch (e.code) {
    // A detail is returned exactly as it is, with no endpoint put before it, so it must be a
    // complete sentence.
    case ErrorCode::BadAddress: return e.detail.empty() ? tcpNameText(e.subject) : e.detail;
    case ErrorCode::NameNotFound:
        return "The host name \"" + hostOf(e.subject) + "\" is not known" +
               (e.detail.empty() ? std::string() : " (" + e.detail + ")") +
               ": check the name or give the converter's address.";
    case ErrorCode::ConnectionRefused:
        return endpoint + " refused the connection: check the port number, and that the converter is in TCP "
                          "server mode and serves no other program.";
    case ErrorCode::Unreachable:
        return endpoint + " cannot be reached (" + systemWords(e.systemError) +
               "): check the address and the network connection.";
    case ErrorCode::TimedOut:
        // The detail must bring its own unit, as none is added: "5 s" gives "did not answer within
        // 5 s".
        return endpoint + " did not answer within " + e.detail +
               ": check the address, and that the converter is switched on and on this network.";
    default: break;
    }
    return "Cannot connect to " + endpoint + ": " + systemWords(e.systemError) + ".";
}
}  // namespace

std::string tcpNameText(const std::string& name) {
    const TcpNameReading reading = readTcpPortName(name);
    if (reading.problem == TcpNameProblem::None) return {};
    return "\"" + name + "\" is not a network port name (tcp://HOST:PORT): " + tcpNameProblemWords(reading) + ".";
}

std::string lineErrorText(const Error& error) {
    // Tested before the choice between network and serial, whose fallbacks would report a failed
    // write as a failure to open.
    switch (error.code) {
    // Using an open line: these follow "the request 'get floor 3' ".
    case ErrorCode::WriteTimedOut:
        // Integer division drops any fraction: a limit of 2500 ms would read as 2 s.
        return "could not be written within " + std::to_string(Line::kWriteTimeoutMs / 1000) +
               " s (the line takes no bytes: flow control, or a stalled adapter?)";
    case ErrorCode::LineGone: return "could not be written: the line closed (is the device still there?)";
    default: break;
    }
    return describePort(error.subject).network ? networkOpenText(error) : serialOpenText(error);
}

}  // namespace liftdesk
