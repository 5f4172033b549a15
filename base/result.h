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
    BadAddress,        // a tcp:// name that is not HOST:PORT (readTcpPortName says why)
    NameNotFound,      // a host name that does not resolve
    ConnectionRefused,
    Unreachable,
    TimedOut,
    // Using an open line
    WriteTimedOut,     // the line took no byte within the write limit
    LineGone,          // the device went away or the peer closed the connection
    ClosedAtOnce,      // a network converter closed the connection before sending anything
    LineWriteFailed,   // the line took a request only in part or not at all, for no reason it gave
    // A request to the unit (subject: its label, "get floor 3")
    NoAnswer,          // attempts, waitMs, unsent and cause, passedOver, noiseBytes and noise
    RequestUnsent,     // no attempt's request left: unsent attempts, for `cause`
    AnswerUnreadable,  // the answer's value names nothing; detail: how the frame reads
    Interrupted,       // a stop ended it (subject: the request waited for, "" between requests)
    // Files
    FileMissing,
    FileNotRegular,    // detail: kNotRegularDirectory, kNotRegularFifo, kNotRegularDevice, kNotRegularSocket
    FileTooLarge,
    FileUnreadable,
    FileUndecodable,
    FileHardLinked,    // links: the names the file has
    FileWriteFailed,
    Other,
};

struct Error {
    ErrorCode code = ErrorCode::Other;
    int systemError = 0;  // errno (Windows: the Win32 error), 0 when the system gave none
    std::string subject{};  // what failed: a device path, a tcp:// name, a file name
    std::string group{};    // PermissionDenied: the group that may use the device
    std::string holder{};   // InUse: the program holding it; NoAnswer: one that has the port open too
    std::string detail{};   // anything else that explains it, in plain words
    // Counts that explain a request that went unanswered (see the codes above); 0 when none.
    int attempts = 0;     // attempts that waited for an answer
    int waitMs = 0;       // the wait of each
    int unsent = 0;       // attempts whose request never left the line, because of `cause`
    ErrorCode cause = ErrorCode::Other;  // WriteTimedOut, LineGone or LineWriteFailed
    int passedOver = 0;   // other answers passed over
    long noiseBytes = 0;  // bytes that formed no valid frame
    std::string noise{};  // NoAnswer: the first of those bytes, in hex ("5A 17 00")
    unsigned long links = 0;  // FileHardLinked: the names the file has
};

// FileNotRegular's detail: what stands at the path.
inline constexpr const char* kNotRegularDirectory = "directory";
inline constexpr const char* kNotRegularFifo = "fifo";
inline constexpr const char* kNotRegularDevice = "device";
inline constexpr const char* kNotRegularSocket = "socket";

// A value or an Error. Small on purpose: `ok()`, `value()`, `error()`. A family whose failures
// carry facts of their own (a unit profile's refusal) names its own error type.
template <typename T, typename E = Error>
class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
    Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT: implicit by design

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    const E& error() const { return std::get<1>(state_); }

private:
    std::variant<T, E> state_;
};

struct Done {};  // the value of a Result that carries none: Result<Done>

}  // namespace liftdesk
