#include "cli/line_transport.h"

#include "cli/interrupt.h"
#include "cli/line_failure_text.h"

namespace liftdesk {

std::unique_ptr<Transport> openLineTransport(const std::string& port, long baud, std::string& error) {
    Result<std::unique_ptr<Line>> line = openLine(port, baud);
    if (!line) {
        error = lineFailureText(line.error());
        return nullptr;
    }
    // Ctrl-C cuts its waits short.
    return std::make_unique<LineTransport>(std::move(line.value()), interruptStop());
}

}  // namespace liftdesk
