#pragma once
// The line to the unit over the platform's serial port, waiting on its descriptor (poll) or its
// event (Windows, with the Ctrl-C event beside it) so an answer is read the moment it arrives.

#include <memory>
#include <string>

#include "cli/transport.h"
#ifdef _WIN32
#include "link/windows_serial_port.h"
#else
#include "link/serial_link.h"
#endif

namespace liftdesk {

class SerialTransport : public Transport {
public:
    // nullptr, with the link's explanation in `error`, when the device cannot be opened.
    static std::unique_ptr<SerialTransport> open(const std::string& device, long baud, std::string& error);

    bool send(const std::uint8_t* data, std::size_t count) override;
    long receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) override;

private:
#ifdef _WIN32
    WindowsSerialPort link_;  // serial_transport_windows.cpp
#else
    CSerialLink link_;
#endif
};

}  // namespace liftdesk
