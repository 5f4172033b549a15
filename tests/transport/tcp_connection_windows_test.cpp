// The TCP connection on Windows against a Winsock listener on the loopback interface: bytes both
// ways, the wait that a stop event ends, the peer's close as the line gone, and a refused
// connection. liftctl.exe over TCP runs end to end in tests/windows/liftctl_under_wine.sh.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transport/stop_event.h"
#include "transport/tcp_connection.h"

namespace liftdesk {
namespace {

// A listening socket on 127.0.0.1 at a port the system picks; accept() takes one connection.
class LoopbackListener {
public:
    // Binds to port 0, which the zeroed address holds, then asks the system which port it gave.
    // Failures stay in the flags and in a port of 0 instead of being raised, so a test checks ok()
    // before it uses name().
    LoopbackListener() {
        WSADATA data;
        // Other Winsock calls fail until startup has succeeded. The result is kept so that the
        // destructor calls WSACleanup only for a startup that worked.
        started_ = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
        listening_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // getsockname reads this as the size of the buffer and writes back the length it used, so
        // it can't be const.
        int size = sizeof address;
        if (::bind(listening_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
        // The backlog lets the system complete a client's connect before accept() runs, so one
        // thread can open the connection first and accept it afterwards.
        listen_ = ::listen(listening_, 1) == 0;
    }
    ~LoopbackListener() {
        if (peer_ != INVALID_SOCKET) ::closesocket(peer_);
        if (listening_ != INVALID_SOCKET) ::closesocket(listening_);
        if (started_) ::WSACleanup();
    }
    bool ok() const { return started_ && listen_ && port_ != 0; }
    std::string name() const { return "tcp://127.0.0.1:" + std::to_string(port_); }
    bool accept() { return (peer_ = ::accept(listening_, nullptr, nullptr)) != INVALID_SOCKET; }
    bool send(const std::string& bytes) { return ::send(peer_, bytes.data(), static_cast<int>(bytes.size()), 0) == static_cast<int>(bytes.size()); }
    // Blocks until `count` bytes came. A close or an error ends it early and gives the shorter
    // string, which then fails the caller's comparison.
    std::string receive(std::size_t count) {
        std::string got(count, '\0');
        std::size_t have = 0;
        while (have < count) {
            // TCP may deliver the bytes in several parts, so each call asks for what is still
            // missing and writes it behind what came.
            const int n = ::recv(peer_, &got[have], static_cast<int>(count - have), 0);
            if (n <= 0) break;
            have += static_cast<std::size_t>(n);
        }
        got.resize(have);
        return got;
    }
    void closePeer() {
        ::closesocket(peer_);
        // Keeps the destructor from closing the same handle again.
        peer_ = INVALID_SOCKET;
    }

private:
    bool started_ = false, listen_ = false;
    SOCKET listening_ = INVALID_SOCKET, peer_ = INVALID_SOCKET;
    unsigned short port_ = 0;
};

class WindowsTcpConnection : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(listener_.ok());
        const Result<Done> opened = connection_.open(listener_.name());
        ASSERT_TRUE(opened) << opened.error().systemError;
        ASSERT_TRUE(listener_.accept());
    }

    // Reads until `count` bytes came or the connection is gone (five seconds a wait at most).
    std::string receive(std::size_t count) {
        std::string got;
        while (got.size() < count) {
            const Line::Wait wait = connection_.waitReadable(5000);
            // A hang-up can still leave bytes to read, so it goes on to read(); a timeout ends the
            // loop with what came so far.
            if (wait != Line::Wait::Readable && wait != Line::Wait::HungUp) break;
            std::uint8_t chunk[64];
            const std::size_t n = connection_.read(chunk, sizeof chunk);
            // Zero bytes alone don't end the loop: it waits again unless the connection also
            // reports itself gone.
            if (n == 0 && connection_.gone()) break;
            got.append(reinterpret_cast<const char*>(chunk), n);
        }
        return got;
    }

    // Declared before the connection, so it is destroyed after it, and its WSACleanup runs last.
    LoopbackListener listener_;
    TcpConnection connection_;
};

TEST_F(WindowsTcpConnection, CarriesBytesBothWaysAndWaitsWithoutADescriptor) {
    EXPECT_EQ(connection_.waitHandle(), -1);
    const std::uint8_t request[] = {0xFF, 0xFF, 0xFF, 0x00, 0x0D};
    ASSERT_TRUE(connection_.write(request, sizeof request));
    EXPECT_EQ(listener_.receive(sizeof request), std::string(reinterpret_cast<const char*>(request), sizeof request));
    // The length is given because the zero byte would otherwise end the string after 0xAA.
    ASSERT_TRUE(listener_.send(std::string("\xAA\x00\x55", 3)));
    EXPECT_EQ(receive(3), std::string("\xAA\x00\x55", 3));
    EXPECT_FALSE(connection_.gone());
}

TEST_F(WindowsTcpConnection, AStopEventEndsTheWait) {
    StopEvent stop;
    ASSERT_TRUE(stop.create());
    // Signalled before the wait starts, so the test needs no second thread.
    stop.signal();
    EXPECT_EQ(connection_.waitReadable(5000, &stop), Line::Wait::Stopped);
    stop.close();
    EXPECT_EQ(connection_.waitReadable(0), Line::Wait::TimedOut);
}

TEST_F(WindowsTcpConnection, ThePeerClosingIsTheLineGoneAfterTheLastBytes) {
    ASSERT_TRUE(listener_.send("last"));
    listener_.closePeer();
    // Asks for more than the four bytes sent, so that the close ends the loop and not the count.
    EXPECT_EQ(receive(100), "last");
    EXPECT_TRUE(connection_.gone());
    EXPECT_EQ(connection_.waitReadable(0), Line::Wait::Closed);
    const std::uint8_t byte = 0x01;
    EXPECT_EQ(connection_.write(&byte, 1).error().code, ErrorCode::LineGone);
}

TEST(WindowsTcpConnectionFailure, EachReasonIsNamed) {
    // A port that was listening a moment ago and is closed now refuses.
    std::string closedName;
    {
        // The destructor closes the port at the end of this block; just the name outlives it.
        LoopbackListener gone;
        ASSERT_TRUE(gone.ok());
        closedName = gone.name();
    }
    // The second name is in the reserved .invalid domain, which doesn't resolve; the third lacks a
    // port.
    const struct {
        std::string name;
        ErrorCode code;
    } cases[] = {
        {closedName, ErrorCode::ConnectionRefused},
        {"tcp://unit.invalid:4001", ErrorCode::NameNotFound},
        {"tcp://127.0.0.1", ErrorCode::BadAddress},
    };
    for (const auto& c : cases) {
        TcpConnection connection;
        const Result<Done> opened = connection.open(c.name);
        ASSERT_FALSE(opened) << c.name;
        EXPECT_EQ(opened.error().code, c.code) << c.name << ": " << opened.error().systemError;
        EXPECT_FALSE(connection.isOpen());
    }
}

}  // namespace
}  // namespace liftdesk
