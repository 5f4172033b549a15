#pragma once
// A unit behind a network converter in raw TCP mode, one backend of Line: the bytes on the
// connection are the bytes on the line, and the peer closing is the line gone. The same on Linux
// and Windows; the platform's socket calls are in link/tcp_socket.h.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "transport/line.h"
#include "transport/port_name.h"
#include "transport/tcp_socket.h"

namespace liftdesk {

class TcpConnection : public Line {
public:
    static constexpr int kConnectTimeoutMs = 3000;

    // `connectTimeoutMs` bounds each address tried; tests shorten it.
    explicit TcpConnection(int connectTimeoutMs = kConnectTimeoutMs) : connectTimeoutMs_(connectTimeoutMs) {}
    ~TcpConnection() override;  // closes

    // Resolves `tcp://HOST:PORT` (the speed is ignored: the converter sets the line) and connects
    // to each address in turn, each within the time-out, with TCP_NODELAY. Names under the
    // reserved ".invalid" domain fail at once, unasked. Errors, subject the name: BadAddress
    // (detail: why), NameNotFound (detail: the resolver's words, "" for a reserved name),
    // ConnectionRefused, Unreachable, TimedOut (detail: the limit, "3 s"), Other.
    Result<Done> open(const std::string& name, long speed = 0) override;
    void close() override;
    bool isOpen() const override { return socket_.load() != -1; }

    // Once the line is gone, every write fails with LineGone.
    Result<Done> write(const std::uint8_t* data, std::size_t count) override;
    // The peer having closed (or reset) the connection sets gone().
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override;
    // Linux: the socket's descriptor, -1 when closed. Windows: always -1 (wait with waitReadable).
    int waitHandle() const override;
    // Windows also ends the wait when `stopEvent` (an event handle, may be null) is set.
    Wait waitReadable(int waitMs, void* stopEvent = nullptr) const override;

    bool gone() const override { return gone_.load(); }
    std::string name() const override { return name_; }          // as given to the last open
    std::string endpoint() const { return endpoint_; }  // "HOST:PORT" of the last open
    LineDescription description() const override { return LineDescription{LineKind::RawTcp, true, false, endpoint_}; }

private:
    Error fail(ErrorCode code, int systemError, std::string detail) const;
    tcp_socket::Handle current() const;

    const int connectTimeoutMs_;
    std::mutex writeMutex_;
    std::atomic<std::intptr_t> socket_{-1};
    std::atomic<void*> inputEvent_{nullptr};  // Windows: set before socket_, cleared after it
    std::atomic<bool> gone_{false};
    std::string name_;
    std::string endpoint_;
};

}  // namespace liftdesk
