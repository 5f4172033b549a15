/*
 * Carries a serial line over a Telnet connection, keeping option negotiation and converter
 * commands apart from the data. Opening connects, sends the option requests without waiting for
 * answers, then sends the line settings and waits for the reported speed. Incoming bytes all pass
 * through one decoding read, which returns the data and hands the events to the handlers; these
 * set the flags that the wait for the speed looks at. Negotiation therefore advances only while
 * someone reads.
 */
#include "transport/rfc2217_line.h"

#include <chrono>

namespace liftdesk {

namespace {
using Clock = std::chrono::steady_clock;
using namespace telnet;

// The options taken on either side; every other one is refused.
bool taken(std::uint8_t option) { return option == kOptionBinary || option == kOptionSuppressGoAhead || option == kOptionComPort; }

// 3000 gives "3 s", 2500 gives "2500 ms".
std::string limitText(int ms) { return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms"; }

// The caller must make sure that four bytes follow `from`; 00 00 25 80 gives 9600.
std::uint32_t bigEndian(const Bytes& payload, std::size_t from) {
    std::uint32_t value = 0;
    for (std::size_t i = from; i < from + 4; ++i) value = (value << 8) | payload[i];
    return value;
}
}  // namespace

Error Rfc2217Line::fail(ErrorCode code, std::string detail) const {
    return Error::line(code, tcp_.name()).withDetail(std::move(detail));
}

void Rfc2217Line::send(const Bytes& bytes) {
    // A failed send shows as the connection gone, which every caller checks.
    (void)tcp_.write(bytes.data(), bytes.size());
}

void Rfc2217Line::ask(std::uint8_t verb, std::uint8_t option) {
    // WILL and WONT speak of our side, DO and DONT of the server's. In verbs received it is the
    // other way round, as answerNegotiation has it.
    Option& state = (verb == kWill || verb == kWont) ? ours_[option] : theirs_[option];
    // Marked before sending, so that the server's reply is taken as an answer and not as a new
    // request to be answered.
    state.asked = true;
    Bytes out;
    appendNegotiation(verb, option, out);
    send(out);
}

Result<Done> Rfc2217Line::open(const std::string& name, long speed) {
    // Everything learned from an earlier connection is dropped, or an old refusal or half-decoded
    // command would carry over into this one.
    decoder_.reset();
    events_.clear();
    ours_ = {};
    theirs_ = {};
    comPortRefused_ = false;
    speedReported_ = false;
    reportedSpeed_ = 0;
    lineState_ = 0;
    modemState_ = 0;
    tcp_.expectTelnet();
    Result<Done> connected = tcp_.open(name, speed);
    if (!connected) return connected;
    Result<Done> ready = negotiate();
    if (ready) ready = applySpeed(speed);
    // Reached with a live connection when the speed step failed; closing here keeps a failed open
    // from leaving it behind.
    if (!ready) tcp_.close();
    return ready;
}

Result<Done> Rfc2217Line::negotiate() {
    ask(kWill, kOptionComPort);
    ask(kWill, kOptionBinary);
    ask(kDo, kOptionBinary);
    return Done{};
}

Result<Done> Rfc2217Line::applySpeed(long speed) {
    Bytes out;
    if (speed > 0) {
        appendSubnegotiation(kOptionComPort, comPortCommand(kSetBaudRate, static_cast<std::uint32_t>(speed), 4), out);
        appendSubnegotiation(kOptionComPort, comPortCommand(kSetDataSize, 8, 1), out);
        appendSubnegotiation(kOptionComPort, comPortCommand(kSetParity, kParityNone, 1), out);
        appendSubnegotiation(kOptionComPort, comPortCommand(kSetStopSize, kStopBitsOne, 1), out);
    }
    // The purge goes out even when no speed is asked for.
    appendSubnegotiation(kOptionComPort, comPortCommand(kPurgeData, kPurgeBoth, 1), out);
    // Cleared before the request leaves, so that a report from an earlier change cannot pass for
    // the reply to this one.
    speedReported_ = false;
    send(out);
    if (tcp_.gone()) return fail(ErrorCode::ClosedAtOnce, {});
    if (speed <= 0) return Done{};
    return awaitSpeedReply(speed);
}

Result<Done> Rfc2217Line::awaitSpeedReply(long speed) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(speedReplyTimeoutMs_);
    std::uint8_t dropped[256];
    for (;;) {
        if (comPortRefused_) return fail(ErrorCode::SpeedUnconfirmed, kSpeedRefused);
        // Looked at before the connection's state, so a report that arrived just ahead of a
        // disconnect still counts.
        if (speedReported_) {
            if (reportedSpeed_.load() != speed) return fail(ErrorCode::BadSpeed, std::to_string(speed));
            return Done{};
        }
        if (tcp_.gone()) return fail(ErrorCode::ClosedAtOnce, {});
        // Worked out anew each round against one fixed deadline, so a converter that keeps sending
        // other things cannot stretch the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return fail(ErrorCode::SpeedUnconfirmed, limitText(speedReplyTimeoutMs_));
        const Wait wait = tcp_.waitReadable(static_cast<int>(left));
        if (wait == Wait::Closed) return fail(ErrorCode::ClosedAtOnce, {});
        if (wait == Wait::Readable || wait == Wait::HungUp) {
            // Before the speed is set, data is what the purge drops anyway.
            if (readDecoded(dropped, sizeof dropped) == 0 && wait == Wait::HungUp && !speedReported_)
                return fail(ErrorCode::ClosedAtOnce, {});
        }
    }
}

Result<Done> Rfc2217Line::setSpeed(long speed) {
    if (!isOpen() || gone()) return fail(ErrorCode::LineGone, {});
    // Unlike in open, 0 is an error here. A failed change does not close the connection.
    if (speed <= 0) return fail(ErrorCode::BadSpeed, std::to_string(speed));
    return applySpeed(speed);
}

Result<Done> Rfc2217Line::write(const std::uint8_t* data, std::size_t count) {
    // A copy is needed because doubling lengthens the data: FF 01 leaves as FF FF 01.
    Bytes escaped;
    appendEscaped(data, count, escaped);
    return tcp_.write(escaped.data(), escaped.size());
}

std::size_t Rfc2217Line::read(std::uint8_t* buffer, std::size_t capacity) {
    return readDecoded(buffer, capacity);
}

std::size_t Rfc2217Line::readDecoded(std::uint8_t* buffer, std::size_t capacity) {
    // A read of commands alone gives no data: the next queued bytes are read at once, so that a
    // wake for input never ends empty while data waits.
    for (;;) {
        const std::size_t raw = tcp_.read(buffer, capacity);
        if (raw == 0) return 0;
        events_.clear();
        // Decodes in place, input and output being the same buffer, so `data` counts what is left
        // at its start once the commands are out.
        const std::size_t data = decoder_.feed(buffer, raw, buffer, events_);
        for (const Event& event : events_) handle(event);
        if (data > 0) return data;
    }
}

void Rfc2217Line::handle(const Event& event) {
    switch (event.kind) {
    case Event::Kind::Negotiation: answerNegotiation(event.verb, event.option); break;
    case Event::Kind::Subnegotiation:
        // The empty check protects the look at payload[0], the command code.
        if (event.option != kOptionComPort || event.payload.empty()) break;
        switch (event.payload[0]) {
        case kServerReply + kSetBaudRate:
            // One byte of command code and four of speed make five; a shorter reply is ignored and
            // the wait goes on.
            if (event.payload.size() >= 5) {
                reportedSpeed_ = static_cast<long>(bigEndian(event.payload, 1));
                speedReported_ = true;
            }
            break;
        case kServerReply + kNotifyLineState:
            if (event.payload.size() >= 2) lineState_ = event.payload[1];
            break;
        case kServerReply + kNotifyModemState:
            if (event.payload.size() >= 2) modemState_ = event.payload[1];
            break;
        default: break;  // the other replies confirm what was asked; nothing waits for them
        }
        break;
    case Event::Kind::Command: break;  // NOP, GA, BREAK and the like carry nothing for the line
    }
}

// Handles one WILL, WONT, DO or DONT from the server: first as the answer to our own request,
// otherwise as a change the server wants, which is answered within limits.
void Rfc2217Line::answerNegotiation(std::uint8_t verb, std::uint8_t option) {
    const bool aboutUs = verb == kDo || verb == kDont;
    Option& state = aboutUs ? ours_[option] : theirs_[option];
    const bool wanted = taken(option);
    const bool enable = verb == kDo || verb == kWill;
    const std::uint8_t yes = aboutUs ? kWill : kDo;
    const std::uint8_t no = aboutUs ? kWont : kDont;

    if (state.asked) {  // the answer to our own request: never answered again
        state.asked = false;
        state.enabled = enable && wanted;
        // The server will not have COM-PORT-OPTION, so awaitSpeedReply can give up at once instead
        // of running into its limit. Only open clears the flag.
        if (aboutUs && option == kOptionComPort && !enable) comPortRefused_ = true;
        if (enable && !wanted) {  // agreed to what we never asked for: turned down
            Bytes out;
            appendNegotiation(no, option, out);
            send(out);
        }
        return;
    }
    if (enable == state.enabled) return;  // already so: acknowledging would start a loop
    if (enable && !wanted) {
        // Refused once: the option stays off, and a repeated offer gets no second refusal.
        if (state.answers > 0) return;
        ++state.answers;
        Bytes out;
        appendNegotiation(no, option, out);
        send(out);
        return;
    }
    // With four answers spent, a fifth change is neither answered nor recorded, and the option
    // stays as the fourth left it.
    if (state.answers >= kAnswerLimit) return;
    ++state.answers;
    state.enabled = enable;
    // A withdrawal after an earlier agreement counts as a refusal too.
    if (aboutUs && option == kOptionComPort && !enable) comPortRefused_ = true;
    Bytes out;
    appendNegotiation(enable ? yes : no, option, out);
    send(out);
}

}  // namespace liftdesk
