#pragma once
// What both platforms' sockets do alike when resolving a host: the hints asked with and the
// answer list copied out. Included by tcp_socket_posix.cpp and tcp_socket_windows.cpp after their
// system headers, which define addrinfo and its constants.

#include <vector>

#include "transport/tcp_socket.h"

namespace liftdesk::tcp_socket {

// The hints both platforms' resolver is asked with: a stream socket, any family the host has an
// address for, the port as a number.
inline addrinfo streamHints() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
    return hints;
}

// The addresses of a resolver's answer list, in its order; the list is freed.
inline std::vector<Address> takeAddresses(addrinfo* found) {
    std::vector<Address> addresses;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(a->ai_addr);
        addresses.push_back(Address{{bytes, bytes + a->ai_addrlen}});
    }
    ::freeaddrinfo(found);
    return addresses;
}

}  // namespace liftdesk::tcp_socket
