#include "window/link_controller.h"

#include <chrono>
#include <thread>

#include "window/box_reading.h"

namespace liftdesk {

LinkController::LinkController(TextLookup lookup, ExtensionMode& mode, LinkCallbacks callbacks)
    : lookup_(std::move(lookup)), mode_(mode), callbacks_(std::move(callbacks)) {
    if (callbacks_.toWindow) thread_ = std::make_unique<TaskThread>();
}

LinkController::~LinkController() {
    thread_.reset();  // after the task in progress; what is still queued is dropped
    closeLink();
}

void LinkController::onLink(std::function<void()> task) {
    if (thread_)
        thread_->post(std::move(task));
    else
        task();
}

void LinkController::toWindow(std::function<void()> task) {
    if (callbacks_.toWindow)
        callbacks_.toWindow(std::move(task));
    else
        task();
}

void LinkController::settle() {
    if (thread_) thread_->drain();
}

Line* LinkController::line() {
    std::lock_guard<std::mutex> lock(lineMutex_);
    return line_.get();
}

const ReceiveWorker* LinkController::worker() const {
    std::lock_guard<std::mutex> lock(lineMutex_);
    return worker_.get();
}

void LinkController::divertReceive(LineTap* tap) {
    // The worker is replaced only on the link's thread, and only by an Open or a Close the window
    // asked for: while the window sees the link open, it stays.
    std::lock_guard<std::mutex> lock(lineMutex_);
    if (worker_) worker_->divertTo(tap);
}

std::string LinkController::text(const char* key, int capacity) const {
    return lookup_ ? lookup_(key, capacity) : std::string();
}

void LinkController::notice(const char* key, int capacity) const {
    if (callbacks_.showNotice) callbacks_.showNotice(text(key, capacity));
}

namespace {
void fill(std::string& text, const std::string& placeholder, const std::string& value) {
    if (const std::size_t at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
}
}  // namespace

std::string LinkController::statusText(LinkStatus status, int capacity) const {
    // The port is named: a network converter by its address, a serial port by its name and speed.
    std::string named;
    if (status == LinkStatus::Opened && !endpoint_.empty()) {
        named = text("IDD_STATUS_CONNECTED", capacity);
        fill(named, "{address}", endpoint_);
    } else if (status == LinkStatus::Opened && !portName_.empty()) {
        named = text("IDD_STATUS_CONNECTED_PORT", capacity);
        fill(named, "{port}", portName_);
        fill(named, "{speed}", std::to_string(speed_));
    } else if (status == LinkStatus::Lost) {
        named = text(statusKey(status), capacity);
        fill(named, "{port}", endpoint_.empty() ? portName_ : endpoint_);
        if (named.empty()) named = text(statusKey(LinkStatus::Closed), capacity);
    }
    if (!named.empty()) return named;
    const char* key = statusKey(status);
    return key ? text(key, capacity) : std::string();  // a language file without the named texts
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
    std::unique_ptr<Line> line = makeLine(name);
    const Result<Done> opened = line->open(name, speed);
    std::unique_ptr<ReceiveWorker> worker;
    if (opened) {
        worker = std::make_unique<ReceiveWorker>(*line, lookup_, mode_, countdown_, monitor_, callbacks_.postEffects,
                                                 callbacks_.countdownArmed, callbacks_.asked);
        if (!worker->start()) {
            worker.reset();
            line->close();
        }
    }
    Error error = opened ? Error{ErrorCode::Other, 0, name, {}, {}, "the receive thread could not start"}
                         : opened.error();
    const bool ok = worker != nullptr;
    {
        std::lock_guard<std::mutex> lock(lineMutex_);
        line_ = std::move(line);
        worker_ = std::move(worker);
    }
    const std::string endpoint = ok ? line_->endpoint() : std::string();
    toWindow([this, ok, error = std::move(error), endpoint, name, speed] {
        opening_ = false;
        if (ok) {
            open_ = true;
            endpoint_ = endpoint;
            portName_ = name;
            speed_ = speed;
        } else {
            lastOpenError_ = error;
        }
    });
    return ok;
}

void LinkController::closeLink() {
    std::unique_ptr<ReceiveWorker> worker;
    {
        std::lock_guard<std::mutex> lock(lineMutex_);
        worker = std::move(worker_);
    }
    // The worker ends before the port closes, so it never polls a closed (or reused) descriptor.
    if (worker) worker->stop();
    worker.reset();
    if (Line* line = this->line()) line->close();
    if (callbacks_.asked) callbacks_.asked->clear();
}

bool LinkController::writeLine(const std::vector<std::uint8_t>& bytes) {
    Line* line = this->line();
    return line && line->write(bytes.data(), bytes.size()).ok();
}

void LinkController::openAction(const std::string& portName, const std::string& speedText) {
    if (open_ || opening_) {
        onLink([this] { pause(3); });
        return;
    }
    opening_ = true;
    const long speed = boxInteger(speedText);
    // The name is used whole: Linux device paths often pass nine characters, and a cut one may
    // name another device (/dev/ttyS10 -> /dev/ttyS1).
    onLink([this, portName, speed] {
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
    onLink([this] { closeLink(); });
    closeAndReport();
}

void LinkController::handleLinkLost(std::function<void()> closed) {
    if (!open_) return;
    // Asked on the link's thread, after any Close or Open queued before it: only the worker of the
    // link still open there can have lost its device.
    onLink([this, closed = std::move(closed)]() mutable {
        {
            std::lock_guard<std::mutex> lock(lineMutex_);
            if (!worker_ || !worker_->deviceLost()) return;
        }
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
    bool whole = true;  // what the caller learns: the write itself without a link thread, else handed over
    onLink([this, &whole, threaded = thread_ != nullptr, bytes = std::move(bytes)] {
        const bool written = writeLine(bytes);
        if (!threaded) whole = written;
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
