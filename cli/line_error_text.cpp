#include "cli/line_error_text.h"

#include "transport/device_diagnosis.h"

#include "files/system_error.h"
#include "transport/line.h"
#include "transport/port_name.h"

namespace liftdesk {

namespace {
// "HOST:PORT" of a tcp:// name, or the name itself when it cannot be read.
std::string endpointOf(const std::string& name) {
    TcpAddress address;
    std::string ignored;
    return parseTcpPortName(name, address, ignored) ? tcpEndpointText(address) : name;
}

std::string hostOf(const std::string& name) {
    TcpAddress address;
    std::string ignored;
    return parseTcpPortName(name, address, ignored) ? address.host : name;
}

std::string systemWords(int systemError) { return systemError ? systemErrorText(systemError) : "unknown error"; }

std::string serialOpenText(const Error& e) {
    const std::string& path = e.subject;
    switch (e.code) {
    case ErrorCode::NoSuchDevice:
        return "There is no device " + path + ": check the port name and that the adapter is plugged in.";
    case ErrorCode::PermissionDenied:
        if (e.group.empty()) return "No permission to open " + path + ".";
        return "No permission to open " + path + ": join the group \"" + e.group + "\" (sudo usermod -aG " + e.group +
               " $USER), then log out and in again for it to take effect.";
    case ErrorCode::InUse:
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
    return "Cannot open " + path + ": " + systemWords(e.systemError) + ".";
}

std::string networkOpenText(const Error& e) {
    const std::string endpoint = endpointOf(e.subject);
    switch (e.code) {
    case ErrorCode::BadAddress: return e.detail;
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
        return endpoint + " did not answer within " + e.detail +
               ": check the address, and that the converter is switched on and on this network.";
    default: break;
    }
    return "Cannot connect to " + endpoint + ": " + systemWords(e.systemError) + ".";
}
}  // namespace

std::string lineErrorText(const Error& error) {
    switch (error.code) {
    // Using an open line: these follow "the request 'get floor 3' ".
    case ErrorCode::WriteTimedOut:
        return "could not be written within " + std::to_string(Line::kWriteTimeoutMs / 1000) +
               " s (the line takes no bytes: flow control, or a stalled adapter?)";
    case ErrorCode::LineGone: return "could not be written: the line closed (is the device still there?)";
    default: break;
    }
    return isTcpPortName(error.subject) ? networkOpenText(error) : serialOpenText(error);
}

}  // namespace liftdesk
