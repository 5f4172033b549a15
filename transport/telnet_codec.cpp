/*
 * Turns data and commands into Telnet byte sequences and, the other way, splits received bytes
 * into plain data and events. The encoding functions append to the caller's buffer, so several
 * commands can be gathered in one send. Decoding is a state machine moved on byte by byte; its
 * state, the verb and the half-built subnegotiation stay in the Decoder, so one Decoder must see a
 * connection's bytes in order.
 */
#include "transport/telnet_codec.h"

namespace liftdesk::telnet {

bool startsWithNegotiation(const std::uint8_t* bytes, std::size_t count) {
    // The four verbs are consecutive, 251 to 254. The upper bound keeps out 255 255, which is an
    // escaped data byte.
    return count >= 2 && bytes[0] == kIac && bytes[1] >= kWill && bytes[1] <= kDont;
}

void appendEscaped(const std::uint8_t* data, std::size_t count, Bytes& out) {
    out.reserve(out.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(data[i]);
        if (data[i] == kIac) out.push_back(kIac);
    }
}

void appendNegotiation(std::uint8_t verb, std::uint8_t option, Bytes& out) {
    out.insert(out.end(), {kIac, verb, option});
}

void appendSubnegotiation(std::uint8_t option, const Bytes& payload, Bytes& out) {
    out.insert(out.end(), {kIac, kSb, option});
    appendEscaped(payload.data(), payload.size(), out);
    out.insert(out.end(), {kIac, kSe});
}

Bytes comPortCommand(std::uint8_t command, std::uint32_t value, int width) {
    Bytes payload{command};
    // Highest byte first: 9600 (0x2580) at width 4 is shifted by 24, 16, 8 and 0 and gives 00 00
    // 25 80; width 1 keeps only the low byte.
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) payload.push_back(static_cast<std::uint8_t>(value >> shift));
    return payload;
}

void Decoder::endSubnegotiation(std::vector<Event>& events) {
    events.push_back(std::move(sb_));
    sb_ = Event{};
}

// Each input byte yields at most one data byte and is copied to `b` before anything is written, so
// `written` never overtakes `i` and decoding in place works: FF FF 41 becomes FF 41, and 2 is
// returned.
std::size_t Decoder::feed(const std::uint8_t* in, std::size_t count, std::uint8_t* data, std::vector<Event>& events) {
    std::size_t written = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t b = in[i];
        switch (state_) {
        case State::Data:
            if (b == kIac) state_ = State::Iac;
            else data[written++] = b;
            break;
        case State::Iac:
            // Tested before the verbs, because 255 would pass `>= kWill` as well.
            if (b == kIac) {
                data[written++] = kIac;
                state_ = State::Data;
            } else if (b >= kWill) {  // WILL, WONT, DO, DONT: the option follows
                verb_ = b;
                state_ = State::Verb;
            } else if (b == kSb) {
                state_ = State::SbOption;
            } else {  // NOP, GA, a stray SE, any other command: no argument
                Event command;
                command.verb = b;
                events.push_back(std::move(command));
                state_ = State::Data;
            }
            break;
        case State::Verb: {
            Event negotiation;
            negotiation.kind = Event::Kind::Negotiation;
            negotiation.verb = verb_;
            negotiation.option = b;
            events.push_back(std::move(negotiation));
            state_ = State::Data;
            break;
        }
        case State::SbOption:
            sb_ = Event{};
            sb_.kind = Event::Kind::Subnegotiation;
            sb_.option = b;
            state_ = State::SbData;
            break;
        case State::SbData:
            if (b == kIac) {
                state_ = State::SbIac;
            } else if (sb_.payload.size() < kPayloadLimit) {
                sb_.payload.push_back(b);
            } else {
                // Bytes over the limit are still consumed, so the closing IAC SE is found and the
                // data after it is not lost.
                sb_.truncated = true;
            }
            break;
        case State::SbIac:
            if (b == kSe) {
                endSubnegotiation(events);
                state_ = State::Data;
            } else if (b == kIac) {
                if (sb_.payload.size() < kPayloadLimit) sb_.payload.push_back(kIac);
                else sb_.truncated = true;
                state_ = State::SbData;
            } else {
                // A command inside a subnegotiation: the subnegotiation was cut off. It is dropped
                // and the byte read as the command after IAC.
                sb_ = Event{};
                state_ = State::Iac;
                // The loop's increment brings the same byte round again: in IAC SB 44 1 IAC WILL
                // 0, WILL is read as a verb and 0 as its option. If the byte is the first of this
                // call, `i` wraps and the increment returns it to 0, which unsigned arithmetic
                // allows.
                --i;
            }
            break;
        }
    }
    return written;
}

}  // namespace liftdesk::telnet
