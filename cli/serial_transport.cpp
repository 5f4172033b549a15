#include "cli/serial_transport.h"

#include <poll.h>

#include <cerrno>

namespace liftdesk {

std::unique_ptr<SerialTransport> SerialTransport::open(const std::string& device, long baud, std::string& error) {
    auto transport = std::make_unique<SerialTransport>();
    if (!transport->link_.open(device, baud)) {
        error = transport->link_.lastOpenErrorText();
        if (error.empty()) error = "cannot open " + device;
        return nullptr;
    }
    return transport;
}

bool SerialTransport::send(const std::uint8_t* data, std::size_t count) {
    return link_.write(data, count) == count;
}

// The link gives up on a write after its own time-out, whatever the pairing's time-out is.
std::string SerialTransport::sendProblem() const {
    if (link_.deviceGone()) return "could not be written: the line closed (is the device still there?)";
    return "could not be written within " + std::to_string(CSerialLink::kWriteTimeoutMs / 1000) +
           " s (the line takes no bytes: flow control, or a stalled adapter?)";
}

long SerialTransport::receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) {
    pollfd pfd{link_.nativeHandle(), POLLIN, 0};
    const int ready = ::poll(&pfd, 1, waitMs);
    if (ready < 0) return errno == EINTR ? 0 : -1;
    if (ready == 0) return 0;
    const std::size_t n = link_.read(buffer, capacity);
    if (n > 0) return static_cast<long>(n);
    // Readable with nothing to read: the other end hung up or the adapter went away.
    if (link_.deviceGone() || (pfd.revents & (POLLHUP | POLLERR | POLLNVAL))) return -1;
    return 0;
}

}  // namespace liftdesk
