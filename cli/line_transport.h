#pragma once
// liftctl's line to the unit: client/'s LineTransport, opened by name as every tool opens one, with
// Ctrl-C cutting its waits short.

#include <memory>
#include <string>

#include "client/line_transport.h"

namespace liftdesk {

// Opens the line named by --port or LIFTDESK_PORT (a `tcp://HOST:PORT` name ignores `baud`).
// nullptr, with a sentence for the user in `error`, when the line cannot be opened.
// `look`: when the open looks for programs that have the port open without a lock.
std::unique_ptr<Transport> openLineTransport(const std::string& port, long baud, OpenersLook look, std::string& error);

// A site unit's line, for reading only: as above, the failure as an Error.
Result<std::unique_ptr<Transport>> openSiteLine(const std::string& port, long baud);

}  // namespace liftdesk
