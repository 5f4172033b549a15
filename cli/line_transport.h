#pragma once
// Opens the line named by --port or LIFTDESK_PORT: a `tcp://HOST:PORT` name connects to a network
// converter (the speed is then ignored: the converter sets the line), any other name opens a
// serial device at `baud`.

#include <memory>
#include <string>

#include "client/transport.h"

namespace liftdesk {

// nullptr, with a sentence for the user in `error`, when the line cannot be opened.
std::unique_ptr<Transport> openLineTransport(const std::string& port, long baud, std::string& error);

}  // namespace liftdesk
