#pragma once
// The one shape of a failure in the core: what went wrong (a code), the system's own error number
// where it gave one, and the facts that explain it (the group to join, the program holding a port,
// the address tried). The core never words a failure: the window turns it into a sentence from
// its language files, liftctl into English, each at its edge.

#include <string>
#include <utility>
#include <variant>

namespace liftdesk {

enum class ErrorCode {
    // Opening a line to the unit
    NoSuchDevice,      // subject: the device path
    PermissionDenied,  // group: the group that may use the device ("" when none is known)
    InUse,             // holder: "minicom (pid 12)" ("" when unknown)
    BadSpeed,
    NotSerial,
    OwnTerminal,       // the terminal the program itself runs in
    BadAddress,        // a tcp:// name that is not HOST:PORT; detail says why
    NameNotFound,      // a host name that does not resolve
    ConnectionRefused,
    Unreachable,
    TimedOut,
    // Using an open line
    WriteTimedOut,     // the line took no byte within the write limit
    LineGone,          // the device went away or the peer closed the connection
    // Files
    FileMissing,
    FileNotRegular,    // detail: "a directory", "a FIFO", "a device", "a socket"
    FileTooLarge,
    FileUnreadable,
    FileUndecodable,
    FileHardLinked,
    FileWriteFailed,
    Other,
};

struct Error {
    ErrorCode code = ErrorCode::Other;
    int systemError = 0;  // errno (Windows: the Win32 error), 0 when the system gave none
    std::string subject;  // what failed: a device path, a tcp:// name, a file name
    std::string group;    // PermissionDenied: the group that may use the device
    std::string holder;   // InUse: the program holding it
    std::string detail;   // anything else that explains it, in plain words
};

// A value or an Error. Small on purpose: `ok()`, `value()`, `error()`.
template <typename T>
class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}     // NOLINT: implicit by design
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT: implicit by design

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    const Error& error() const { return std::get<1>(state_); }

private:
    std::variant<T, Error> state_;
};

struct Done {};  // the value of a Result that carries none: Result<Done>

}  // namespace liftdesk
