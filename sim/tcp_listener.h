#pragma once
// The simulated unit's network side, as a converter in TCP server mode: a listening socket on
// HOST:PORT (PORT 0: one the system picks). Non-blocking; the server accepts from it.

#include <string>

#include "sim/sim_io.h"

namespace liftdesk {

class TcpListener {
public:
    TcpListener() = default;
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;
    ~TcpListener() { close(); }

    // `address` is HOST:PORT as for --listen (an IPv6 host in brackets). False, with `error`
    // saying why and nothing left open, when it cannot be resolved, bound or listened on.
    bool open(const std::string& address, std::string& error);
    void close();

    sim_io::SimFd fd() const { return fd_; }
    // "tcp://HOST:PORT" with the port actually bound, as clients name it.
    const std::string& name() const { return name_; }

private:
    sim_io::SimFd fd_ = sim_io::kNoFd;
    std::string name_;
};

// HOST:PORT of a connected socket's peer, for the log; "?" when unknown.
std::string peerText(sim_io::SimFd fd);

}  // namespace liftdesk
