// A request's round trip to a unit behind a network converter: eight bytes out, eight back, over
// loopback TCP through our TcpConnection, against a bare socket pair (the floor for any two
// descriptors in one machine) and a bare loopback TCP socket, in the same run. The far end echoes
// at once, so the figures are the transport's own. Then a whole-unit dump from the simulated unit
// over loopback TCP at 115200 baud, against the line time of its frames.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "bench/served_unit.h"
#include "cli/liftctl_app.h"
#include "cli/line_transport.h"
#include "transport/tcp_connection.h"

namespace liftdesk {
namespace {

using Frame = std::array<std::uint8_t, 8>;
constexpr Frame kRequest = {0x82, 0x02, 0x12, 0x8F, 0xFF, 0xFF, 0xFF, 0xA0};

// Blocking reads of whole frames, each written straight back, until the peer closes.
void echoFrames(int fd) {
    Frame frame;
    for (;;) {
        std::size_t got = 0;
        while (got < frame.size()) {
            const ssize_t n = ::read(fd, frame.data() + got, frame.size() - got);
            if (n <= 0) return;
            got += static_cast<std::size_t>(n);
        }
        if (::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) return;
    }
}

// Writes a frame and waits on the descriptor until the whole echo is back, as a client of a bare
// descriptor would.
bool bareRoundTrip(int fd) {
    if (::send(fd, kRequest.data(), kRequest.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(kRequest.size()))
        return false;
    Frame back;
    std::size_t got = 0;
    while (got < back.size()) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) != 1) return false;
        const ssize_t n = ::recv(fd, back.data() + got, back.size() - got, MSG_DONTWAIT);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// An echoing listener on 127.0.0.1 at a port the system picks, serving one client.
class EchoListener {
public:
    EchoListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(fd_, 1);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            const int on = 1;
            ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            echoFrames(client);
            ::close(client);
        });
    }
    ~EchoListener() {
        thread_.join();  // the client has closed: the echo has ended
        ::close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

void BM_RoundTripBareSocketPair(benchmark::State& state) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return state.SkipWithError("no socket pair");
    std::thread echo(echoFrames, pair[1]);
    for (auto _ : state)
        if (!bareRoundTrip(pair[0])) return state.SkipWithError("echo lost");
    ::shutdown(pair[0], SHUT_RDWR);
    echo.join();
    ::close(pair[0]);
    ::close(pair[1]);
}
BENCHMARK(BM_RoundTripBareSocketPair)->UseRealTime();

void BM_RoundTripBareLoopbackTcp(benchmark::State& state) {
    EchoListener listener;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(listener.port()));
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return state.SkipWithError("no connection");
    }
    for (auto _ : state)
        if (!bareRoundTrip(fd)) return state.SkipWithError("echo lost");
    ::close(fd);
}
BENCHMARK(BM_RoundTripBareLoopbackTcp)->UseRealTime();

// Through the tool's own connection, as the receive worker and liftctl use it: write, then wait on
// the descriptor and read what is queued until the answer is whole.
void BM_RoundTripTcpConnection(benchmark::State& state) {
    EchoListener listener;
    TcpConnection connection;
    if (!connection.open("tcp://127.0.0.1:" + std::to_string(listener.port()))) return state.SkipWithError("connect");
    for (auto _ : state) {
        if (!connection.write(kRequest.data(), kRequest.size())) return state.SkipWithError("write");
        Frame back;
        std::size_t got = 0;
        while (got < back.size()) {
            if (connection.waitReadable(5000) != Line::Wait::Readable) return state.SkipWithError("wait");
            got += connection.read(back.data() + got, back.size() - got);
            if (connection.gone()) return state.SkipWithError("gone");
        }
    }
    connection.close();
}
BENCHMARK(BM_RoundTripTcpConnection)->UseRealTime();

// liftctl's `dump` of a full unit through the simulated unit's TCP port, its answers paced at
// 115200 baud: the network adds next to nothing to the line time when each answer leaves at once
// (no Nagle wait for the client's delayed acknowledgement). Target: vs_line_time <= 1.2.
void BM_DumpOverTcp(benchmark::State& state) {
    constexpr int kBaud = 115200;
    ServedUnit unit(kBaud, fillFullUnit, ServedUnit::Network::Loopback);
    if (!unit.ready()) return state.SkipWithError("the simulated unit did not start");
    double seconds = 0;
    for (auto _ : state) {
        const std::string failure = timedFullUnitDump(unit.tcpName(), kBaud, openLineTransport, seconds);
        if (!failure.empty()) return state.SkipWithError(failure.c_str());
    }
    countDumpLineTime(state, seconds, kBaud);
}
BENCHMARK(BM_DumpOverTcp)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace liftdesk
