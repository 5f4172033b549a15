#pragma once
// The link session with one unit, without a screen: Open, Close, the send guard, Raw send and Clear
// monitor, the port-open flag and the LinkStatus, all on the session's home thread (the thread that
// owns it: the window's, or a test's). It is made of four parts, each in its own file: the line and
// its threads (session/link_line: the Line from a LineFactory, the receive worker, the link's own
// thread), the one write path (session/link_writer), its facts (session/link_facts) and the raw
// monitor (session/raw_monitor). With `toHome` set, opening, writing and closing run on the link's
// own thread and their outcome comes back through `toHome`, so the home thread never waits for a
// port (a connect, the pauses around Open, a write the line does not take for 3 s); without it
// they run on the caller's thread, as plain calls. Answers leave it as LinkAnswer values on the
// receive worker's thread; which controls they fill is the screen's business.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "protocol/extension_mode.h"
#include "protocol/frames.h"
#include "protocol/inactivity_countdown.h"
#include "session/link_answer.h"
#include "session/link_facts.h"
#include "session/link_line.h"
#include "session/link_status.h"
#include "session/link_writer.h"
#include "session/raw_monitor.h"
#include "session/requests_in_flight.h"
#include "transport/line.h"

namespace liftdesk {

// What the session tells the technician through its screen: the link is not open for a request
// (or for raw bytes), or a write was not taken whole.
enum class LinkNotice { NotOpenForRequest, NotOpenForRawSend, WriteFailed };

struct SessionCallbacks {
    // Worker thread, with each chunk's answers (never empty); must not block. The screen queues
    // them to its thread in order.
    std::function<void(LinkAnswers&&)> answers;
    // Worker thread: the device went away (`reason` names the line, for the log); nothing of this
    // link follows. Must not block.
    std::function<void(std::string reason)> lost;
    std::function<void(LinkNotice)> notice;            // home thread
    std::function<void(LinkStatus)> statusChanged;     // home thread: the status is set
    std::function<void(int ms)> pause;                 // link's thread; empty = sleep
    // Worker thread: received bytes rearmed a countdown that had run out; whoever ticks it (and
    // stops ticking at 0) must tick again. Must not block.
    std::function<void()> countdownArmed;
    // Runs a task on the home thread after every task posted before it; must not block.
    std::function<void(std::function<void()>)> toHome;
    // Home thread: an Open has ended, opened or not; the status is already set.
    std::function<void()> openEnded;
    // When set (it must outlive the session): every request sent is recorded in it, and an answer
    // no request awaits leaves as not requested.
    RequestsInFlight* asked = nullptr;
};

class LinkSession {
public:
    static constexpr std::size_t kRawSendLimit = 259;

    // `mode` is the unit's extension mode as answers tell it (read by whoever builds requests).
    // `makeLine` makes the line each Open opens (the platform's serial port or TCP connection).
    LinkSession(ExtensionMode& mode, SessionCallbacks callbacks, LineFactory makeLine = liftdesk::makeLine);
    ~LinkSession();  // closes the link
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // Open: the port name used whole, at `speed`. Does nothing but pause while open or opening.
    // Sets the status Opened or OpenFailed, then tells `openEnded`.
    void open(const std::string& portName, long speed);
    // Closes an open link (status Closed); does nothing otherwise.
    void close();
    // The device went away: closes as close() would (status Lost), then calls `closed`, unless the
    // link it came from has been closed meanwhile (a loss still queued must not close a link
    // opened since).
    void handleLinkLost(std::function<void()> closed = {});

    bool isOpen() const { return open_; }  // the port-open flag
    bool opening() const { return opening_; }  // an Open has not ended yet
    LinkStatus status() const { return status_; }
    // The port of the last Open that succeeded (an empty place before one).
    const LinkPlace& place() const { return place_; }
    // Why the last Open failed (its code, the system's error and the facts).
    const Error& lastOpenError() const { return lastOpenError_; }

    // A request built by the screen: recorded as asked (before the write: a quick unit may answer
    // before the write call returns), then through the send guard. True when handed to the port.
    bool sendFrame(const FrameBytes& frame);
    // The one way bytes reach the port: with the port-open flag off, tells NotOpenForRequest and
    // writes nothing. A write the port does not take whole (time-out or error) tells WriteFailed and
    // sets the status SendFailed. Returns the count written, or, on the link's thread, the count
    // handed to it (a failure is then reported when the write ends).
    std::size_t sendGuard(const std::uint8_t* data, std::size_t count);
    // Raw send: the text (at most 259 characters) as its bytes, no terminator; NotOpenForRawSend
    // when the link is closed; a failed write is reported as for a request.
    void rawSend(const std::string& text);
    void clearMonitor() { monitor_.clear(); }

    RawMonitor& monitor() { return monitor_; }
    InactivityCountdown& countdown() { return countdown_; }  // ticked every 100 ms while above 0
    Line* line() { return line_.line(); }  // the line of the last Open, open or not; null before it
    const ReceiveWorker* worker() const { return line_.worker(); }  // present while the link is open
    // [whole-unit job] Lends the open line's input to `tap` (nullptr: back to the session's answers).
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
    void toHome(std::function<void()> task);

    void closeAndReport(LinkStatus status = LinkStatus::Closed);
    std::size_t writeOrReport(std::vector<std::uint8_t> bytes);
    void reportWrite(bool whole);
    void notice(LinkNotice notice) const;
    void setStatus(LinkStatus status);
    void pause(int ms) const;

    ExtensionMode& mode_;
    SessionCallbacks callbacks_;
    RawMonitor monitor_;
    InactivityCountdown countdown_;
    Error lastOpenError_;
    LinkPlace place_;
    bool open_ = false;
    bool opening_ = false;
    LinkStatus status_ = LinkStatus::Nothing;
    // The link's side: the line, its worker and its thread (after what the worker uses: it ends
    // first), and the one write path to it.
    LinkLine line_;
    LinkWriter writer_{line_};
};

}  // namespace liftdesk
