/*
 * Opens and closes the line, runs the receive worker on it, and sends requests and raw text,
 * reporting results through the window's callbacks. Opening goes line first, then worker; closing
 * goes the other way. The flag open_ is set only once both are running, and it gates every send.
 * Built requests pass through sendGuard and raw text has its own check, but both end in
 * writeOrReport, which keeps the status in step with the writes.
 */
#include "link/link_controller.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace liftdesk {

namespace {
// The speed box is read as a C library integer parse reads it: leading blanks, a sign, then digits.
long leadingInteger(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }
}  // namespace

LinkController::LinkController(TextLookup lookup, ExtensionMode& mode, LinkCallbacks callbacks)
    : lookup_(std::move(lookup)), mode_(mode), callbacks_(std::move(callbacks)) {}

// Uses closeLink alone, so no status callback is made during destruction.
LinkController::~LinkController() { closeLink(); }

std::string LinkController::text(const char* key, int capacity) const {
    return lookup_ ? lookup_(key, capacity) : std::string();
}

void LinkController::notice(const char* key, int capacity) const {
    if (callbacks_.showNotice) callbacks_.showNotice(text(key, capacity));
}

void LinkController::setStatus(LinkStatus status, int capacity) {
    // Stored before the callback check, so status() is right even when no status callback is set.
    status_ = status;
    if (!callbacks_.setStatusText) return;
    // A network converter is named by its address: "Connected to 192.168.1.20:4001."
    const std::string endpoint = line_ && status == LinkStatus::Opened ? line_->endpoint() : std::string();
    if (endpoint.empty()) {
        callbacks_.setStatusText(text(statusKey(status), capacity));
        return;
    }
    std::string connected = text("IDD_STATUS_CONNECTED", capacity);
    if (connected.empty()) connected = text(statusKey(status), capacity);  // a language file without it
    const std::string placeholder = "{address}";
    // Only the first placeholder is filled; a text without one is shown unchanged.
    if (const std::size_t at = connected.find(placeholder); at != std::string::npos)
        connected.replace(at, placeholder.size(), endpoint);
    callbacks_.setStatusText(connected);
}

void LinkController::pause(int ms) const {
    if (callbacks_.pause)
        callbacks_.pause(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Must not be called while a worker exists: replacing line_ destroys the line that worker was
// given. openAction ensures this by checking open_, which closeAndReport clears only after the
// worker is gone.
bool LinkController::openLink(const std::string& name, long speed) {
    line_ = makeLine(name);
    const Result<Done> opened = line_->open(name, speed);
    if (!opened) {
        lastOpenError_ = opened.error();
        return false;
    }
    worker_ = std::make_unique<ReceiveWorker>(*line_, lookup_, mode_, countdown_, monitor_, callbacks_.postEffects,
                                              callbacks_.countdownArmed);
    if (worker_->start()) return true;
    // Undoes the half-finished open, worker before line, so a failure leaves no open port behind.
    worker_.reset();
    line_->close();
    lastOpenError_ = Error{ErrorCode::Other, 0, name, {}, {}, "the receive thread could not start"};
    return false;
}

void LinkController::closeLink() {
    // The worker ends before the port closes, so it never polls a closed (or reused) descriptor.
    if (worker_) worker_->stop();
    worker_.reset();
    if (line_) line_->close();
}

void LinkController::openAction(const std::string& portName, const std::string& speedText) {
    if (open_) {
        pause(3);
        return;
    }
    // "115200 baud" is cut to "115200 ba" and gives 115200; text without leading digits gives 0.
    // Nine characters also keep the value within a 32-bit long.
    const long speed = leadingInteger(speedText.substr(0, kBoxReadLimit));
    // The name is used whole: Linux device paths often pass nine characters, and a cut one may
    // name another device (/dev/ttyS10 -> /dev/ttyS1).
    if (openLink(portName, speed)) {
        open_ = true;
        pause(100);
        setStatus(LinkStatus::Opened, kLongText);
    } else {
        // openLink has already stored lastOpenError_, so the status callback can read the reason;
        // open_ stays false and Open can be tried again.
        setStatus(LinkStatus::OpenFailed, kLongText);
    }
    pause(100);
}

void LinkController::closeAndReport() {
    closeLink();
    open_ = false;
    setStatus(LinkStatus::Closed, kShortText);
}

void LinkController::closeAction() {
    if (open_) closeAndReport();
}

void LinkController::handleLinkLost() {
    // Asks the present worker, not the queued effect: after a reopen worker_ is a new object, so a
    // loss reported by the previous one does not count against it.
    if (open_ && worker_ && worker_->deviceLost()) closeAndReport();
}

void LinkController::sendRequest(const UnitOperation& op, const RequestBuilder::FloorBoxReader& readFloorBox) {
    // The builder is told whether the link is open and may refuse; a refusal carries its own
    // notice key and capacity, and nothing is sent.
    const RequestOutcome outcome = builder_.build(op, open_, readFloorBox);
    if (!outcome.ready()) {
        if (callbacks_.showNotice) callbacks_.showNotice(lookup_ ? lookup_(outcome.noticeKey, outcome.noticeCapacity) : "");
        return;
    }
    sendGuard(outcome.frame.bytes.data(), outcome.frame.bytes.size());
}

// Returns either count or 0, so a write that was only partly taken also gives 0. A failure leaves
// open_ set, and the next send tries the line again.
std::size_t LinkController::writeOrReport(const std::uint8_t* data, std::size_t count) {
    const bool whole = line_ && line_->write(data, count).ok();
    if (!whole) {
        notice("IDD_MESSAGE30", kLongText);
        setStatus(LinkStatus::SendFailed, kLongText);
    } else if (status_ == LinkStatus::SendFailed) {
        // Reached only after an earlier failure, so ordinary successful sends do not touch the
        // status line.
        setStatus(LinkStatus::Opened, kLongText);
    }
    return whole ? count : 0;
}

std::size_t LinkController::sendGuard(const std::uint8_t* data, std::size_t count) {
    if (!open_) {
        notice("IDD_MESSAGE18", kShortText);
        return 0;
    }
    return writeOrReport(data, count);
}

void LinkController::rawSend(const std::string& text) {
    if (!open_) {
        notice("IDD_MESSAGE1", kLongText);
        return;
    }
    const std::string bytes = text.substr(0, kRawSendLimit);
    // Empty text on an open link writes nothing and leaves the status alone, even after a failed
    // send.
    if (!bytes.empty()) writeOrReport(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace liftdesk
