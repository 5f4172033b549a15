#include "cli/line_transport.h"

#include "cli/interrupt.h"
#include "cli/line_error_text.h"

namespace liftdesk {

namespace {
Result<std::unique_ptr<Transport>> openInterruptible(const std::string& port, long baud, OpenersLook look) {
    Result<std::unique_ptr<Line>> line = openLine(port, baud, look);
    if (!line) return line.error();
    WaitStop stop;
#ifdef _WIN32
    // Ctrl-C cannot cut a Windows wait short as a signal does: its event is waited on beside the port's.
    stop.event = interruptEvent();
#else
    stop.descriptor = interruptDescriptor();
#endif
    return std::unique_ptr<Transport>(std::make_unique<LineTransport>(std::move(line.value()), stop));
}
}  // namespace

std::unique_ptr<Transport> openLineTransport(const std::string& port, long baud, OpenersLook look, std::string& error) {
    Result<std::unique_ptr<Transport>> line = openInterruptible(port, baud, look);
    if (!line) {
        error = lineErrorText(line.error());
        return nullptr;
    }
    return std::move(line.value());
}

Result<std::unique_ptr<Transport>> openSiteLine(const std::string& port, long baud) {
    return openInterruptible(port, baud, OpenersLook::WhenAnswersFail);
}

}  // namespace liftdesk
