#pragma once
// A unit behind a network converter in raw TCP mode, one backend of Line: the bytes on the
// connection are the bytes on the line, and the peer closing is the line gone.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "link/line.h"
#include "link/port_name.h"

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
    bool isOpen() const override { return fd_.load() >= 0; }

    // Once the line is gone, every write fails with LineGone.
    Result<Done> write(const std::uint8_t* data, std::size_t count) override;
    // The peer having closed (or reset) the connection sets gone().
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override;
    int waitHandle() const override { return fd_.load(); }

    bool gone() const override { return gone_.load(); }
    std::string name() const override { return name_; }          // as given to the last open
    std::string endpoint() const override { return endpoint_; }  // "HOST:PORT" of the last open

private:
    Error fail(ErrorCode code, int savedErrno, std::string detail) const;
    int connectTo(const void* address, unsigned length, int& savedErrno);

    const int connectTimeoutMs_;
    std::mutex writeMutex_;
    std::atomic<int> fd_{-1};
    std::atomic<bool> gone_{false};
    std::string name_;
    std::string endpoint_;
};

}  // namespace liftdesk
