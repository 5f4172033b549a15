#pragma once
// The line to the unit over the project's serial link, waiting with poll() on its descriptor so an
// answer is read the moment it arrives.

#include <memory>
#include <string>

#include "client/transport.h"
#include "link/serial_link.h"

namespace liftdesk {

class SerialTransport : public Transport {
public:
    // nullptr, with the link's explanation in `error`, when the device cannot be opened.
    static std::unique_ptr<SerialTransport> open(const std::string& device, long baud, std::string& error);

    bool send(const std::uint8_t* data, std::size_t count) override;
    std::string sendProblem() const override;
    long receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) override;

private:
    CSerialLink link_;
};

}  // namespace liftdesk
