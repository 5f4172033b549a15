#include "cli/line_transport.h"

#include "cli/interrupt.h"
#include "cli/line_failure_text.h"

namespace liftdesk {

namespace {
Result<std::unique_ptr<Transport>> openInterruptible(const std::string& port, long baud, OpenersLook look) {
    Result<std::unique_ptr<Line>> line = openLine(port, baud, look);
    if (!line) return line.error();
    // Ctrl-C cuts its waits short.
    return std::unique_ptr<Transport>(std::make_unique<LineTransport>(std::move(line.value()), interruptStop()));
}
}  // namespace

std::unique_ptr<Transport> openLineTransport(const std::string& port, long baud, OpenersLook look, std::string& error) {
    Result<std::unique_ptr<Transport>> line = openInterruptible(port, baud, look);
    if (!line) {
        error = lineFailureText(line.error());
        return nullptr;
    }
    return std::move(line.value());
}

Result<std::unique_ptr<Transport>> openSiteLine(const std::string& port, long baud, OpenersLook look) {
    return openInterruptible(port, baud, look);
}

}  // namespace liftdesk
