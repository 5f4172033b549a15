#pragma once
// The link actions of the main window: Open (button 1005), Close (1006), the send guard, Raw send
// (1010) and Clear monitor (1013), with the port-open flag and LinkStatus. Every public member is
// called on the window's thread. The link is made of four parts: the line and its threads
// (window/link_line: the Line from a LineFactory, the receive worker, the link's own thread), the
// one write path (window/link_writer), its words (window/link_text) and the raw monitor
// (window/raw_monitor). With `toWindow` set, opening, writing and closing run on the link's own
// thread and their outcome comes back through `toWindow`, so the window's thread never waits for
// a port (a connect, the pauses around Open, a write the line does not take for 3 s); without it
// they run on the caller's thread, as plain calls.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "window/link_line.h"
#include "window/link_status.h"
#include "window/link_text.h"
#include "window/link_writer.h"
#include "window/raw_monitor.h"
#include "transport/line.h"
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
    std::function<void(int ms)> pause;                           // link's thread; empty = sleep
    // Worker thread: received bytes rearmed a countdown that had run out; the window's timer,
    // which stops when it has nothing to do, must tick again. Must not block.
    std::function<void()> countdownArmed;
    // Runs a task on the window's thread after every task posted before it; must not block.
    std::function<void(std::function<void()>)> toWindow;
    // Window thread: an Open has ended, opened or not; the status is already set.
    std::function<void()> openEnded;
    // When set (it must outlive the controller): every request sent is recorded in it, and an
    // answer no request awaits becomes an Unrequested effect instead of its own.
    RequestsInFlight* asked = nullptr;
};

class LinkController {
public:
    static constexpr std::size_t kRawSendLimit = 259;      // box 1009

    // `makeLine` makes the line each Open opens (the platform's serial port or TCP connection).
    LinkController(TextLookup lookup, ExtensionMode& mode, LinkCallbacks callbacks, LineFactory makeLine = liftdesk::makeLine);
    ~LinkController();  // closes the link
    LinkController(const LinkController&) = delete;
    LinkController& operator=(const LinkController&) = delete;

    // Open action: port name and speed text as read from boxes 1003/1004. The name is used whole;
    // the speed is boxInteger() of the speed text. Does nothing but pause while open or opening. Shows "IDD_STATUS1" or "IDD_STATUS2", sets the
    // status, then tells `openEnded`.
    void openAction(const std::string& portName, const std::string& speedText);
    // Close action: closes an open link and shows "IDD_STATUS3"; does nothing otherwise.
    void closeAction();
    // Applying a LinkLost effect: closes as the Close action would, then calls `closed`, unless the
    // link it came from has been closed meanwhile (a LinkLost still queued must not close a link
    // opened since).
    void handleLinkLost(std::function<void()> closed = {});

    bool isOpen() const { return open_; }  // the port-open flag
    bool opening() const { return opening_; }  // an Open has not ended yet
    LinkStatus status() const { return status_; }
    // The status line's text for `status`, naming the port in use (see linkStatusText).
    std::string statusText(LinkStatus status, int capacity = kLongText) const;
    // The name of the port of the last Open that succeeded ("" before one).
    const std::string& portName() const { return place_.portName; }
    // Why the last Open failed (its code, the system's error and the facts); words are the window's.
    const Error& lastOpenError() const { return lastOpenError_; }

    // Builds the request (link open = the port-open flag), shows the refusal notice, or passes the
    // frame through the send guard. `readFloorBox` is called only for codes 1 and 11.
    // True when the request was handed to the port (not refused).
    bool sendRequest(const UnitOperation& op, const RequestBuilder::FloorBoxReader& readFloorBox = {});
    void markDeleteAll() { builder_.markDeleteAll(); }
    bool deleteAllMarked() const { return builder_.deleteAllMarked(); }

    // The one way a built request reaches the port: with the port-open flag off, shows the notice
    // "IDD_MESSAGE18" and writes nothing. A write the port does not take whole (time-out or
    // error) shows "IDD_MESSAGE30" and the status SendFailed. Returns the count written, or, on
    // the link's thread, the count handed to it (a failure is then reported when the write ends).
    std::size_t sendGuard(const std::uint8_t* data, std::size_t count);

    // Raw send: the text (at most 259 characters) as its bytes, no terminator; notice
    // "IDD_MESSAGE1" when the link is closed; a failed write is reported as for a request.
    void rawSend(const std::string& text);
    // Clear monitor: empties both logs (the window empties box 1009 and pushes the logs).
    void clearMonitor() { monitor_.clear(); }

    RawMonitor& monitor() { return monitor_; }
    InactivityCountdown& countdown() { return countdown_; }  // the window timer ticks it every 100 ms while above 0
    Line* line() { return line_.line(); }  // the line of the last Open, open or not; null before it
    const ReceiveWorker* worker() const { return line_.worker(); }  // present while the link is open
    // [whole-unit job] Lends the open line to `tap` (nullptr: back to the window's answer path).
    void divertReceive(LineTap* tap) { line_.divertReceive(tap); }
    // [whole-unit job] The writer of the job's LineTap: each request goes through the link's
    // thread like every other write, and the job's thread waits for it. Any thread but the link's.
    LineTap::Writer jobWriter() { return writer_.tapWriter(); }
    // Waits until the link's thread has done what was asked of it so far (for tests and ends).
    void settle() { line_.settle(); }

private:
    // On the link's thread (or the caller's, without one).
    bool openLink(const std::string& name, long speed);
    void closeLink();
    void toWindow(std::function<void()> task);

    void closeAndReport(LinkStatus status = LinkStatus::Closed);
    // Hands the bytes to the writer; a write not taken whole is reported, and the first whole one
    // after that puts the status line back to open.
    std::size_t writeOrReport(std::vector<std::uint8_t> bytes);
    void reportWrite(bool whole);
    void notice(const char* key, int capacity) const;
    void setStatus(LinkStatus status, int capacity);
    void pause(int ms) const;

    TextLookup lookup_;
    ExtensionMode& mode_;
    LinkCallbacks callbacks_;
    RawMonitor monitor_;
    InactivityCountdown countdown_;
    // The window's side.
    RequestBuilder builder_;
    Error lastOpenError_;
    LinkPlace place_;  // the port of the last successful Open
    bool open_ = false;
    bool opening_ = false;
    LinkStatus status_ = LinkStatus::Nothing;
    // The link's side: the line, its worker and its thread (after what the worker uses: it ends
    // first), and the one write path to it.
    LinkLine line_;
    LinkWriter writer_{line_};
};

}  // namespace liftdesk
