#pragma once
// The link actions of the main window: Open (button 1005), Close (1006), the send guard, Raw send
// (1010) and Clear monitor (1013), with the port-open flag and LinkStatus. Every member runs on the
// window's thread, except that `postEffects` is called from the receive worker.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "link/link_status.h"
#include "link/raw_monitor.h"
#include "link/receive_worker.h"
#include "link/line.h"
#include "protocol/extension_mode.h"
#include "protocol/inactivity_countdown.h"
#include "window/request_builder.h"
#include "i18n/text_lookup.h"
#include "window/window_effect.h"

namespace liftdesk {

struct LinkCallbacks {
    // Worker thread, with each chunk's effects (never empty); must not block. The window queues
    // them to its thread in order. A LinkLost effect comes last when the device goes away.
    std::function<void(WindowEffects&&)> postEffects;
    std::function<void(const std::string& text)> showNotice;     // window thread, modal, text looked up
    std::function<void(const std::string& text)> setStatusText;  // window thread: status line 1018
    std::function<void(int ms)> pause;                           // window thread; empty = sleep
    // Worker thread: received bytes rearmed a countdown that had run out; the window's timer,
    // which stops when it has nothing to do, must tick again. Must not block.
    std::function<void()> countdownArmed;
};

class LinkController {
public:
    static constexpr std::size_t kBoxReadLimit = 9;        // the speed box 1004
    static constexpr std::size_t kRawSendLimit = 259;      // box 1009

    LinkController(TextLookup lookup, ExtensionMode& mode, LinkCallbacks callbacks);
    ~LinkController();  // closes the link
    LinkController(const LinkController&) = delete;
    LinkController& operator=(const LinkController&) = delete;

    // Open action: port name and speed text as read from boxes 1003/1004. The name is used whole;
    // the speed is the leading decimal integer of the speed text's first nine characters. Does
    // nothing but pause while open. Shows "IDD_STATUS1" or "IDD_STATUS2" and sets the status.
    void openAction(const std::string& portName, const std::string& speedText);
    // Close action: closes an open link and shows "IDD_STATUS3"; does nothing otherwise.
    void closeAction();
    // Applying a LinkLost effect: closes as the Close action would, unless the link it came from
    // has been closed meanwhile (a LinkLost still queued must not close a link opened since).
    void handleLinkLost();

    bool isOpen() const { return open_; }  // the port-open flag
    LinkStatus status() const { return status_; }
    // Why the last Open failed (its code, the system's error and the facts); words are the window's.
    const Error& lastOpenError() const { return lastOpenError_; }

    // Builds the request (link open = the port-open flag), shows the refusal notice, or passes the
    // frame through the send guard. `readFloorBox` is called only for codes 1 and 11.
    void sendRequest(const UnitOperation& op, const RequestBuilder::FloorBoxReader& readFloorBox = {});
    void markDeleteAll() { builder_.markDeleteAll(); }
    bool deleteAllMarked() const { return builder_.deleteAllMarked(); }

    // The one way a built request reaches the port: with the port-open flag off, shows the notice
    // "IDD_MESSAGE18" and writes nothing. A write the port does not take whole (time-out or
    // error) shows "IDD_MESSAGE30" and the status SendFailed. Returns the count written.
    std::size_t sendGuard(const std::uint8_t* data, std::size_t count);

    // Raw send: the text (at most 259 characters) as its bytes, no terminator; notice
    // "IDD_MESSAGE1" when the link is closed; a failed write is reported as for a request.
    void rawSend(const std::string& text);
    // Clear monitor: empties both logs (the window empties box 1009 and pushes the logs).
    void clearMonitor() { monitor_.clear(); }

    RawMonitor& monitor() { return monitor_; }
    InactivityCountdown& countdown() { return countdown_; }  // the window timer ticks it every 100 ms while above 0
    Line* line() { return line_.get(); }  // the line of the last Open, open or not; null before it
    const ReceiveWorker* worker() const { return worker_.get(); }  // present while the link is open
    // [whole-unit job] Lends the open line to `tap` (nullptr: back to the window's answer path).
    void divertReceive(LineTap* tap) {
        if (worker_) worker_->divertTo(tap);
    }

private:
    bool openLink(const std::string& name, long speed);
    void closeLink();
    void closeAndReport();
    // Writes; a write not taken whole is reported, and the first whole one after that puts the
    // status line back to open.
    std::size_t writeOrReport(const std::uint8_t* data, std::size_t count);
    std::string text(const char* key, int capacity) const;
    void notice(const char* key, int capacity) const;
    void setStatus(LinkStatus status, int capacity);
    void pause(int ms) const;

    TextLookup lookup_;
    ExtensionMode& mode_;
    LinkCallbacks callbacks_;
    std::unique_ptr<Line> line_;
    Error lastOpenError_;
    RawMonitor monitor_;
    InactivityCountdown countdown_;
    RequestBuilder builder_;
    std::unique_ptr<ReceiveWorker> worker_;
    bool open_ = false;
    LinkStatus status_ = LinkStatus::Nothing;
};

}  // namespace liftdesk
