/*
 * Carries a line's bytes over a TCP socket. open parses and resolves the name, tries the addresses
 * in turn and publishes the connected handle in atomics, from which write, read and the waits take
 * a snapshot. write and close share a mutex that read does not take. A failed send, a failed
 * receive or a recognised Telnet negotiation sets gone_; from then on writes fail and waitReadable
 * reports Closed until open clears it, though the socket stays open until close.
 */
#include "transport/tcp_connection.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "transport/telnet_codec.h"

namespace liftdesk {

namespace {
using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The reserved top-level domain ".invalid" never resolves; answering at once keeps a lookup of
// such a name from leaving the machine.
bool isReservedInvalidName(const std::string& host) {
    // The leading dot keeps "notinvalid" out; "Unit.INVALID." becomes "unit.invalid" and matches
    // from index 4.
    const std::string kTld = ".invalid";
    std::string h = lowerCase(host);
    if (!h.empty() && h.back() == '.') h.pop_back();
    if (h == "invalid") return true;
    return h.size() > kTld.size() && h.compare(h.size() - kTld.size(), kTld.size(), kTld) == 0;
}

std::string secondsText(int ms) {
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}
}  // namespace

TcpConnection::~TcpConnection() { close(); }

Error TcpConnection::fail(ErrorCode code, int systemError, std::string detail) const {
    return Error::line(code, name_).withSystemError(systemError).withDetail(std::move(detail));
}

tcp_socket::Handle TcpConnection::current() const { return tcp_socket::Handle{socket_.load(), inputEvent_.load()}; }

Result<Done> TcpConnection::open(const std::string& name, long /*speed: the converter sets the line*/) {
    // Ends the old connection before its state is reset, so a failed open leaves the line closed.
    close();
    name_ = name;
    endpoint_.clear();
    gone_ = false;
    telnetSeen_ = false;
    firstCount_ = 0;

    TcpAddress address;
    // The edge words what is wrong with the name from the name itself (readTcpPortName).
    if (!parseTcpPortName(name, address)) return fail(ErrorCode::BadAddress, 0, {});
    endpoint_ = tcpEndpointText(address);

    if (isReservedInvalidName(address.host)) return fail(ErrorCode::NameNotFound, 0, {});

    Result<std::vector<tcp_socket::Address>> addresses = tcp_socket::resolve(address.host, address.port);
    if (!addresses) return fail(addresses.error().code, addresses.error().systemError, addresses.error().detail);

    // Each address in the order the resolver gives; the last one's reason is reported.
    Error last(ErrorCode::Other);
    // The time-out applies to each address: three that do not answer take about 9 s at 3000 ms. An
    // empty list ends in Other.
    for (const tcp_socket::Address& a : addresses.value()) {
        Result<tcp_socket::Handle> connected = tcp_socket::connectWithin(a, connectTimeoutMs_);
        if (connected) {
            // Stored before socket_, so that a thread that sees the new socket also finds its
            // event; current loads them in the opposite order.
            inputEvent_ = connected.value().inputEvent;
            socket_ = connected.value().socket;
            return Done{};
        }
        last = connected.error();
    }
    return fail(last.code, last.systemError, last.code == ErrorCode::TimedOut ? secondsText(connectTimeoutMs_) : std::string());
}

void TcpConnection::close() {
    // Waits for a write in progress, so that its socket is not closed under it.
    std::lock_guard<std::mutex> lock(writeMutex_);
    // The exchange leaves -1 behind, so a repeated close, such as the destructor's after an
    // explicit one, does nothing.
    tcp_socket::Handle handle{socket_.exchange(-1), inputEvent_.exchange(nullptr)};
    if (handle.socket != -1) tcp_socket::close(handle);
}

Result<Done> TcpConnection::write(const std::uint8_t* data, std::size_t count) {
    std::lock_guard<std::mutex> lock(writeMutex_);
    const tcp_socket::Handle handle = current();
    const auto goneNow = [&](int e) {
        gone_ = true;
        return fail(ErrorCode::LineGone, e, {});
    };
    const auto timedOut = [&] { return fail(ErrorCode::WriteTimedOut, 0, {}); };
    if (handle.socket == -1) return fail(ErrorCode::LineGone, 0, {});
    // A peer that has closed may still take bytes (its side is only half closed), but nobody reads them.
    if (gone_.load()) return fail(ErrorCode::LineGone, 0, {});

    // One deadline covers the whole buffer; partial sends do not extend it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
    std::size_t moved = 0;
    while (moved < count) {
        int systemError = 0;
        // With 4 of 10 bytes taken, the next send starts at data + 4 with 6 to go; 0 means there
        // is no room now.
        const long n = tcp_socket::sendSome(handle, data + moved, count - moved, systemError);
        if (n < 0) return goneNow(systemError);
        if (n > 0) {
            moved += static_cast<std::size_t>(n);
            continue;
        }
        const int left = msLeft(deadline);
        if (left <= 0) return timedOut();  // time-out: what the connection took stays with it
        switch (tcp_socket::waitForRoom(handle, left, systemError)) {
        case tcp_socket::Room::Ready: break;
        case tcp_socket::Room::TimedOut: return timedOut();
        case tcp_socket::Room::Failed: return goneNow(systemError);
        }
    }
    return Done{};
}

std::size_t TcpConnection::read(std::uint8_t* buffer, std::size_t capacity) {
    const tcp_socket::Handle handle = current();
    if (handle.socket == -1 || capacity == 0) return 0;
    const long n = tcp_socket::receiveSome(handle, buffer, capacity);
    if (n > 0) return watchTelnet_ ? watchFirstBytes(buffer, static_cast<std::size_t>(n)) : static_cast<std::size_t>(n);
    // The caller gets 0 both when nothing has arrived and when the line is lost; gone tells them
    // apart.
    if (n < 0) gone_ = true;
    return 0;
}

std::size_t TcpConnection::watchFirstBytes(const std::uint8_t* bytes, std::size_t count) {
    // A full count also marks the watch as finished, so later reads pass straight through until
    // open sets it back to 0.
    if (firstCount_ >= sizeof firstBytes_) return count;
    for (std::size_t i = 0; i < count && firstCount_ < sizeof firstBytes_; ++i) firstBytes_[firstCount_++] = bytes[i];
    if (firstBytes_[0] != telnet::kIac) {
        firstCount_ = sizeof firstBytes_;  // data: nothing more to watch
        return count;
    }
    // The bytes are collected across reads. Those of earlier reads have already been passed on;
    // only the read that completes the pattern is withheld.
    if (firstCount_ < sizeof firstBytes_ || !telnet::startsWithNegotiation(firstBytes_, firstCount_)) return count;
    telnetSeen_ = true;
    gone_ = true;
    return 0;
}

Line::Wait TcpConnection::waitReadable(int waitMs, const StopEvent* stop) const {
    // After a Telnet negotiation the socket is still open, so the flag has to end the wait here.
    if (gone()) return Wait::Closed;
    return tcp_socket::waitReadable(current(), waitMs, stop);
}

int TcpConnection::waitHandle() const { return tcp_socket::pollHandle(current()); }

}  // namespace liftdesk
