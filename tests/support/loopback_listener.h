#pragma once
// A TCP listener on 127.0.0.1 at a port the system picks, standing in for a network converter:
// it accepts one client at a time, sends and receives raw bytes, and can hang up; or, its queue
// filled, it answers no connect at all. Loopback only.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace liftdesk::test {

class LoopbackListener {
public:
    explicit LoopbackListener(int backlog = 4) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd_, backlog) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackListener() {
        hangUp();
        for (int fd : queued_) ::close(fd);
        if (fd_ >= 0) ::close(fd_);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    bool ok() const { return port_ != 0; }
    int port() const { return port_; }
    std::string name() const { return "tcp://127.0.0.1:" + std::to_string(port_); }

    // Takes the next waiting client (waits at most five seconds); an earlier one is hung up.
    bool accept() {
        hangUp();
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 5000) != 1) return false;
        client_ = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        return client_ >= 0;
    }
    // For a listener made with backlog 0: connects clients of its own, never taken, until one gets
    // no answer. A further connect then gets no answer at all, as from a converter that is off.
    bool fillQueue() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        for (int i = 0; i < 8; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0) return false;
            queued_.push_back(fd);
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            pollfd ready{fd, POLLOUT, 0};
            if (::poll(&ready, 1, 300) == 0) return true;  // no answer: the queue is full
        }
        return false;
    }

    void hangUp() {
        if (client_ >= 0) ::close(client_);
        client_ = -1;
    }

    bool send(const std::vector<std::uint8_t>& bytes) const {
        return ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Reads until `count` bytes came, the client closed, or five seconds passed.
    std::vector<std::uint8_t> receive(std::size_t count) const {
        std::vector<std::uint8_t> got;
        while (got.size() < count) {
            pollfd p{client_, POLLIN, 0};
            if (::poll(&p, 1, 5000) != 1) break;
            std::uint8_t chunk[256];
            const ssize_t n = ::recv(client_, chunk, std::min(sizeof chunk, count - got.size()), 0);
            if (n <= 0) break;
            got.insert(got.end(), chunk, chunk + n);
        }
        return got;
    }
    // True once the client has closed its side (checked within five seconds).
    bool clientClosed() const {
        pollfd p{client_, POLLIN, 0};
        std::uint8_t byte;
        return ::poll(&p, 1, 5000) == 1 && ::recv(client_, &byte, 1, MSG_DONTWAIT) == 0;
    }

private:
    int fd_ = -1;
    int client_ = -1;
    int port_ = 0;
    std::vector<int> queued_;  // fillQueue's own connections
};

}  // namespace liftdesk::test
