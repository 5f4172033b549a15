#pragma once
// The window's side of the link: a link session (session/link_session) with the window's words
// and requests. Open (button 1005) and Close (1006) take the boxes' text, requests are built from
// the window's boxes (window/request_builder), the session's notices and statuses become language
// texts, and its answers become window effects (window/response_dispatcher). Every public member
// is called on the window's thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "i18n/text_lookup.h"
#include "protocol/extension_mode.h"
#include "session/link_session.h"
#include "transport/line.h"
#include "window/link_text.h"
#include "window/request_builder.h"
#include "window/response_dispatcher.h"
#include "window/window_effect.h"

namespace liftdesk {

struct LinkCallbacks {
    // Each chunk's effects (never empty), in order; must not block. With `postAnswers` set they
    // come on the window's thread from effectsOf(), else on the receive worker's thread. A
    // LinkLost effect comes last when the device goes away (the worker's thread).
    std::function<void(WindowEffects&&)> postEffects;
    std::function<void(const std::string& text)> showNotice;     // window thread, modal, text looked up
    std::function<void(const std::string& text)> setStatusText;  // window thread: status line 1018
    std::function<void(int ms)> pause;                           // link's thread; empty = sleep
    std::function<void()> countdownArmed;                        // see SessionCallbacks
    // Runs a task on the window's thread after every task posted before it; must not block.
    std::function<void(std::function<void()>)> toWindow;
    // Window thread: an Open has ended, opened or not; the status is already set.
    std::function<void()> openEnded;
    // See SessionCallbacks::asked.
    RequestsInFlight* asked = nullptr;
    // Receive worker's thread: each chunk's answers, for the window to turn into effects on its
    // own thread (effectsOf); must not block. Empty: they become effects on the worker's thread.
    std::function<void(LinkAnswers&&)> postAnswers = {};
};

// The language key and capacity of a session's notice ("IDD_MESSAGE18", ...).
struct LinkNoticeText {
    const char* key;
    int capacity;
};
LinkNoticeText linkNoticeText(LinkNotice notice);

class LinkController {
public:
    static constexpr std::size_t kRawSendLimit = LinkSession::kRawSendLimit;  // box 1009

    LinkController(TextLookup lookup, ExtensionMode& mode, LinkCallbacks callbacks,
                   LineFactory makeLine = liftdesk::makeLine);
    LinkController(const LinkController&) = delete;
    LinkController& operator=(const LinkController&) = delete;

    // Open action: port name and speed text as read from boxes 1003/1004. The name is used whole;
    // the speed is boxInteger() of the speed text. Shows "IDD_STATUS1" or "IDD_STATUS2".
    void openAction(const std::string& portName, const std::string& speedText);
    // Close action: closes an open link and shows "IDD_STATUS3"; does nothing otherwise.
    void closeAction() { session_.close(); }
    // Applying a LinkLost effect (see LinkSession::handleLinkLost).
    void handleLinkLost(std::function<void()> closed = {}) { session_.handleLinkLost(std::move(closed)); }

    bool isOpen() const { return session_.isOpen(); }
    bool opening() const { return session_.opening(); }
    LinkStatus status() const { return session_.status(); }
    // The status line's text for `status`, naming the port in use (see linkStatusText).
    std::string statusText(LinkStatus status, int capacity = kLongText) const;
    const std::string& portName() const { return session_.place().portName; }
    const Error& lastOpenError() const { return session_.lastOpenError(); }

    // Builds the request (link open = the port-open flag), shows the refusal notice, or passes the
    // frame through the send guard. `readFloorBox` is called only for codes 1 and 11.
    // True when the request was handed to the port (not refused).
    bool sendRequest(const UnitOperation& op, const RequestBuilder::FloorBoxReader& readFloorBox = {});
    void markDeleteAll() { builder_.markDeleteAll(); }
    bool deleteAllMarked() const { return builder_.deleteAllMarked(); }
    // The send guard: "IDD_MESSAGE18" while closed, "IDD_MESSAGE30" for a write not taken whole.
    std::size_t sendGuard(const std::uint8_t* data, std::size_t count) { return session_.sendGuard(data, count); }
    // Raw send: "IDD_MESSAGE1" while closed.
    void rawSend(const std::string& text) { session_.rawSend(text); }
    void clearMonitor() { session_.clearMonitor(); }

    // The effects of answers the session has read, in order (the window's thread).
    WindowEffects effectsOf(const LinkAnswers& answers) const;

    LinkSession& session() { return session_; }
    RawMonitor& monitor() { return session_.monitor(); }
    InactivityCountdown& countdown() { return session_.countdown(); }
    Line* line() { return session_.line(); }
    const ReceiveWorker* worker() const { return session_.worker(); }
    void divertReceive(LineTap* tap) { session_.divertReceive(tap); }
    LineTap::Writer jobWriter() { return session_.jobWriter(); }
    void settle() { session_.settle(); }

private:
    SessionCallbacks sessionCallbacks();

    TextLookup lookup_;
    LinkCallbacks callbacks_;
    RequestBuilder builder_;
    ResponseDispatcher dispatcher_;
    LinkSession session_;  // last: it ends first, with its threads
};

}  // namespace liftdesk
