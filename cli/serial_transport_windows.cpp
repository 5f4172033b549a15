// The line to the unit on Windows: waits on the port's read event together with the Ctrl-C event.
#include "cli/interrupt.h"
#include "cli/serial_transport.h"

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

long SerialTransport::receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) {
    if (link_.waitReadable(waitMs, interruptEvent()) != WindowsSerialPort::Wait::Readable)
        return link_.deviceGone() ? -1 : 0;
    const std::size_t n = link_.read(buffer, capacity);
    if (n > 0) return static_cast<long>(n);
    return link_.deviceGone() ? -1 : 0;
}

}  // namespace liftdesk
