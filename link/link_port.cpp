/*
 * Passes each call on to the backend the last open picked by name, TCP or serial.
 */
#include "link/link_port.h"

#include "link/port_name.h"

namespace liftdesk {

bool LinkPort::open(const std::string& name, long speed) {
    // Both backends are closed before the flag changes, or the one used so far could stay open,
    // out of reach.
    close();
    tcp_ = isTcpPortName(name);
    return tcp_ ? connection_.open(name) : serial_.open(name, speed);
}

void LinkPort::close() {
    serial_.close();
    connection_.close();
}

std::size_t LinkPort::write(const std::uint8_t* data, std::size_t count) {
    return tcp_ ? connection_.write(data, count) : serial_.write(data, count);
}

std::size_t LinkPort::read(std::uint8_t* buffer, std::size_t capacity) {
    return tcp_ ? connection_.read(buffer, capacity) : serial_.read(buffer, capacity);
}

}  // namespace liftdesk
