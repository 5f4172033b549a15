#pragma once
// A unit behind a network converter in raw TCP mode: the bytes on the connection are the bytes on
// the line. Same contracts as the serial port (CSerialLink): no thread of its own, write waits at
// most 3 s, read takes only what is queued, and the peer closing is "device gone". A read and a
// write may run on two threads at once; open and close only while neither runs.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "link/port_name.h"

namespace liftdesk {

class TcpConnection {
public:
    enum class Failure { None, BadName, NameNotFound, Refused, Unreachable, TimedOut, Other };
    enum class WaitResult { Readable, TimedOut, Interrupted, Gone };

    static constexpr int kConnectTimeoutMs = 3000;
    static constexpr int kWriteTimeoutMs = 3000;

    // `connectTimeoutMs` bounds each address tried; tests shorten it.
    explicit TcpConnection(int connectTimeoutMs = kConnectTimeoutMs) : connectTimeoutMs_(connectTimeoutMs) {}
    ~TcpConnection();  // closes
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Resolves `tcp://HOST:PORT` and connects to each address in turn, each within the time-out,
    // with TCP_NODELAY. Names under the reserved ".invalid" domain fail at once, unasked. Any
    // failure leaves the connection closed and keeps the reason (lastFailure, lastFailureText).
    bool open(const std::string& name);
    void close();
    bool isOpen() const { return fd_.load() >= 0; }

    // Waits at most kWriteTimeoutMs for the connection to take all bytes; never retries. Returns the
    // count moved, 0 on time-out or failure, and 0 once the device is gone.
    std::size_t write(const std::uint8_t* data, std::size_t count);
    // Reads what has arrived, at most `capacity` bytes; never waits. 0 when nothing is queued; the
    // peer having closed (or reset) the connection sets deviceGone.
    std::size_t read(std::uint8_t* buffer, std::size_t capacity);
    // Waits at most waitMs (-1: without limit) for bytes or the peer's close.
    WaitResult waitReadable(int waitMs);

    // The peer closed or reset the connection while open. Cleared by the next successful open.
    bool deviceGone() const { return gone_.load(); }

    Failure lastFailure() const { return failure_; }
    int lastFailureErrno() const { return failureErrno_; }  // the system's code behind the failure
    std::string lastFailureText() const { return failureText_; }  // a sentence for the user
    int nativeHandle() const { return fd_.load(); }                // -1 when closed; poll it for input
    std::string name() const { return name_; }                     // as given to the last open
    std::string endpoint() const { return endpoint_; }             // "HOST:PORT" of the last open

private:
    bool fail(Failure failure, int savedErrno, const std::string& text);
    int connectTo(const void* address, unsigned length, int& savedErrno);

    const int connectTimeoutMs_;
    std::mutex writeMutex_;
    std::atomic<int> fd_{-1};
    std::atomic<bool> gone_{false};
    std::string name_;
    std::string endpoint_;
    Failure failure_ = Failure::None;
    int failureErrno_ = 0;
    std::string failureText_;
};

}  // namespace liftdesk
