#include "window/link_controller.h"

#include <chrono>
#include <thread>

#include "window/box_reading.h"

namespace liftdesk {

LinkController::LinkController(TextLookup lookup, ExtensionMode& mode, LinkCallbacks callbacks, LineFactory makeLine)
    : lookup_(std::move(lookup)),
      mode_(mode),
      callbacks_(std::move(callbacks)),
      line_(std::move(makeLine),
            [this](Line& line) {
                return std::make_unique<ReceiveWorker>(line, lookup_, mode_, countdown_, monitor_, callbacks_.postEffects,
                                                       callbacks_.countdownArmed, callbacks_.asked);
            },
            static_cast<bool>(callbacks_.toWindow)) {}

LinkController::~LinkController() {
    line_.endThread();  // after the task in progress; what is still queued is dropped
    closeLink();
}

void LinkController::toWindow(std::function<void()> task) {
    if (callbacks_.toWindow)
        callbacks_.toWindow(std::move(task));
    else
        task();
}

void LinkController::notice(const char* key, int capacity) const {
    if (callbacks_.showNotice) callbacks_.showNotice(lookup_ ? lookup_(key, capacity) : std::string());
}

std::string LinkController::statusText(LinkStatus status, int capacity) const {
    return linkStatusText(lookup_, status, place_, capacity);
}

void LinkController::setStatus(LinkStatus status, int capacity) {
    status_ = status;
    if (callbacks_.setStatusText) callbacks_.setStatusText(statusText(status, capacity));
}

void LinkController::pause(int ms) const {
    if (callbacks_.pause)
        callbacks_.pause(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Result<Done> on the link's side; the window takes the error over with the outcome.
bool LinkController::openLink(const std::string& name, long speed) {
    const Result<Done> opened = line_.open(name, speed);
    const bool ok = opened.ok();
    const Error error = ok ? Error{} : opened.error();
    const LineDescription described = ok ? line_.line()->description() : LineDescription{};
    toWindow([this, ok, error, described, name, speed] {
        opening_ = false;
        if (ok) {
            open_ = true;
            place_ = LinkPlace{described, name, speed};
        } else {
            lastOpenError_ = error;
        }
    });
    return ok;
}

void LinkController::closeLink() {
    line_.close();
    if (callbacks_.asked) callbacks_.asked->clear();
}

void LinkController::openAction(const std::string& portName, const std::string& speedText) {
    if (open_ || opening_) {
        line_.post([this] { pause(3); });
        return;
    }
    opening_ = true;
    const long speed = boxInteger(speedText);
    // The name is used whole: Linux device paths often pass nine characters, and a cut one may
    // name another device (/dev/ttyS10 -> /dev/ttyS1).
    line_.post([this, portName, speed] {
        const bool opened = openLink(portName, speed);
        if (opened) pause(100);
        toWindow([this, opened] {
            setStatus(opened ? LinkStatus::Opened : LinkStatus::OpenFailed, kLongText);
            if (callbacks_.openEnded) callbacks_.openEnded();
        });
        pause(100);
    });
}

void LinkController::closeAndReport(LinkStatus status) {
    open_ = false;
    setStatus(status, status == LinkStatus::Closed ? kShortText : kLongText);
}

void LinkController::closeAction() {
    if (!open_) return;
    line_.post([this] { closeLink(); });
    closeAndReport();
}

void LinkController::handleLinkLost(std::function<void()> closed) {
    if (!open_) return;
    // Asked on the link's thread, after any Close or Open queued before it: only the worker of the
    // link still open there can have lost its device.
    line_.post([this, closed = std::move(closed)]() mutable {
        if (!line_.deviceLost()) return;
        closeLink();
        toWindow([this, closed = std::move(closed)] {
            if (!open_) return;
            closeAndReport(LinkStatus::Lost);
            if (closed) closed();
        });
    });
}

bool LinkController::sendRequest(const UnitOperation& op, const RequestBuilder::FloorBoxReader& readFloorBox) {
    const RequestOutcome outcome = builder_.build(op, open_, readFloorBox);
    if (!outcome.ready()) {
        if (callbacks_.showNotice) callbacks_.showNotice(lookup_ ? lookup_(outcome.noticeKey, outcome.noticeCapacity) : "");
        return false;
    }
    // Recorded before the write: a quick unit may answer before the write call returns.
    if (open_ && callbacks_.asked) callbacks_.asked->sent(outcome.frame.bytes[1]);
    return sendGuard(outcome.frame.bytes.data(), outcome.frame.bytes.size()) > 0;
}

void LinkController::reportWrite(bool whole) {
    if (!whole) {
        notice("IDD_MESSAGE30", kLongText);
        setStatus(LinkStatus::SendFailed, kLongText);
    } else if (status_ == LinkStatus::SendFailed) {
        setStatus(LinkStatus::Opened, kLongText);
    }
}

std::size_t LinkController::writeOrReport(std::vector<std::uint8_t> bytes) {
    const std::size_t count = bytes.size();
    const bool whole = writer_.handOver(std::move(bytes), [this](bool written) {
        toWindow([this, written] { reportWrite(written); });
    });
    return whole ? count : 0;
}

std::size_t LinkController::sendGuard(const std::uint8_t* data, std::size_t count) {
    if (!open_) {
        notice("IDD_MESSAGE18", kShortText);
        return 0;
    }
    return writeOrReport(std::vector<std::uint8_t>(data, data + count));
}

void LinkController::rawSend(const std::string& text) {
    if (!open_) {
        notice("IDD_MESSAGE1", kLongText);
        return;
    }
    const std::string bytes = text.substr(0, kRawSendLimit);
    if (bytes.empty()) return;
    if (callbacks_.asked) callbacks_.asked->sentUnframed();  // before the write, as for a request
    writeOrReport(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace liftdesk
