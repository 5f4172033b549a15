#pragma once
// The window's way to the unit, picked by the port name: a `tcp://HOST:PORT` name connects to a
// network converter (TcpConnection, the speed is ignored: the converter sets the line), any other
// name opens a serial device (CSerialLink). Both keep the serial port's contracts.

#include <cstddef>
#include <cstdint>
#include <string>

#include "link/serial_link.h"
#include "link/tcp_connection.h"

namespace liftdesk {

class LinkPort {
public:
    bool open(const std::string& name, long speed);
    void close();
    bool isOpen() const { return tcp_ ? connection_.isOpen() : serial_.isOpen(); }

    std::size_t write(const std::uint8_t* data, std::size_t count);
    std::size_t read(std::uint8_t* buffer, std::size_t capacity);
    bool deviceGone() const { return tcp_ ? connection_.deviceGone() : serial_.deviceGone(); }

    std::string lastOpenErrorText() const { return tcp_ ? connection_.lastFailureText() : serial_.lastOpenErrorText(); }
    int nativeHandle() const { return tcp_ ? connection_.nativeHandle() : serial_.nativeHandle(); }
    // The device path, or the tcp:// name, of the last open.
    std::string devicePath() const { return tcp_ ? connection_.name() : serial_.devicePath(); }
    long speed() const { return tcp_ ? 0 : serial_.speed(); }  // 0 for a network converter
    bool isNetwork() const { return tcp_; }  // the last open was (or tried) a tcp:// name

    CSerialLink& serial() { return serial_; }
    TcpConnection& connection() { return connection_; }

private:
    CSerialLink serial_;
    TcpConnection connection_;
    bool tcp_ = false;
};

}  // namespace liftdesk
