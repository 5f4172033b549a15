#include "session/link_session.h"

#include <chrono>
#include <thread>

namespace liftdesk {

LinkSession::LinkSession(ExtensionMode& mode, SessionCallbacks callbacks, LineFactory makeLine)
    : mode_(mode),
      callbacks_(std::move(callbacks)),
      line_(std::move(makeLine),
            [this](Line& line) {
                return std::make_unique<ReceiveWorker>(line, mode_, countdown_, monitor_,
                                                       ReceiveWorker::Events{callbacks_.answers, callbacks_.lost,
                                                                             callbacks_.countdownArmed},
                                                       callbacks_.asked);
            },
            static_cast<bool>(callbacks_.toHome)) {}

LinkSession::~LinkSession() {
    line_.endThread();  // after the task in progress; what is still queued is dropped
    closeLink();
}

void LinkSession::toHome(std::function<void()> task) {
    if (callbacks_.toHome)
        callbacks_.toHome(std::move(task));
    else
        task();
}

void LinkSession::notice(LinkNotice which) const {
    if (callbacks_.notice) callbacks_.notice(which);
}

void LinkSession::setStatus(LinkStatus status) {
    status_ = status;
    if (callbacks_.statusChanged) callbacks_.statusChanged(status);
}

void LinkSession::pause(int ms) const {
    if (callbacks_.pause)
        callbacks_.pause(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Result<Done> on the link's side; the home thread takes the error over with the outcome.
bool LinkSession::openLink(const std::string& name, long speed) {
    const Result<Done> opened = line_.open(name, speed);
    const bool ok = opened.ok();
    const Error error = ok ? Error{} : opened.error();
    const LineDescription described = ok ? line_.line()->description() : LineDescription{};
    toHome([this, ok, error, described, name, speed] {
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

void LinkSession::closeLink() {
    line_.close();
    if (callbacks_.asked) callbacks_.asked->clear();
}

void LinkSession::open(const std::string& portName, long speed) {
    if (open_ || opening_) {
        line_.post([this] { pause(3); });
        return;
    }
    opening_ = true;
    // The name is used whole: Linux device paths often pass nine characters, and a cut one may
    // name another device (/dev/ttyS10 -> /dev/ttyS1).
    line_.post([this, portName, speed] {
        const bool opened = openLink(portName, speed);
        if (opened) pause(100);
        toHome([this, opened] {
            setStatus(opened ? LinkStatus::Opened : LinkStatus::OpenFailed);
            if (callbacks_.openEnded) callbacks_.openEnded();
        });
        pause(100);
    });
}

void LinkSession::closeAndReport(LinkStatus status) {
    open_ = false;
    setStatus(status);
}

void LinkSession::close() {
    if (!open_) return;
    line_.post([this] { closeLink(); });
    closeAndReport();
}

void LinkSession::handleLinkLost(std::function<void()> closed) {
    if (!open_) return;
    // Asked on the link's thread, after any Close or Open queued before it: only the worker of the
    // link still open there can have lost its device.
    line_.post([this, closed = std::move(closed)]() mutable {
        if (!line_.deviceLost()) return;
        closeLink();
        toHome([this, closed = std::move(closed)] {
            if (!open_) return;
            closeAndReport(LinkStatus::Lost);
            if (closed) closed();
        });
    });
}

bool LinkSession::sendFrame(const FrameBytes& frame) {
    // Recorded before the write: a quick unit may answer before the write call returns.
    if (open_ && callbacks_.asked) callbacks_.asked->sent(frame[1]);
    return sendGuard(frame.data(), frame.size()) > 0;
}

void LinkSession::reportWrite(bool whole) {
    if (!whole) {
        notice(LinkNotice::WriteFailed);
        setStatus(LinkStatus::SendFailed);
    } else if (status_ == LinkStatus::SendFailed) {
        setStatus(LinkStatus::Opened);
    }
}

std::size_t LinkSession::writeOrReport(std::vector<std::uint8_t> bytes) {
    const std::size_t count = bytes.size();
    const bool whole = writer_.handOver(std::move(bytes), [this](bool written) {
        toHome([this, written] { reportWrite(written); });
    });
    return whole ? count : 0;
}

std::size_t LinkSession::sendGuard(const std::uint8_t* data, std::size_t count) {
    if (!open_) {
        notice(LinkNotice::NotOpenForRequest);
        return 0;
    }
    return writeOrReport(std::vector<std::uint8_t>(data, data + count));
}

void LinkSession::rawSend(const std::string& text) {
    if (!open_) {
        notice(LinkNotice::NotOpenForRawSend);
        return;
    }
    const std::string bytes = text.substr(0, kRawSendLimit);
    if (bytes.empty()) return;
    if (callbacks_.asked) callbacks_.asked->sentUnframed();  // before the write, as for a request
    writeOrReport(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace liftdesk
