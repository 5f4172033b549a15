#pragma once
// The screen's half of an answer: a LinkAnswer of the session (session/link_answer.h) turned into
// window effects, looking texts up in the language catalogue. Runs where the screen wants it (the
// window's thread in the window); never touches the window itself. dispatch() takes a frame the
// whole way (the session's reading, then the effects) for a caller without a session.

#include <cstdint>

#include "i18n/text_lookup.h"
#include "protocol/extension_mode.h"
#include "protocol/frames.h"
#include "protocol/unit_answer.h"
#include "session/link_answer.h"
#include "session/requests_in_flight.h"
#include "window/window_effect.h"

namespace liftdesk {

class ResponseDispatcher {
public:
    // With `asked`, an answer whose code no request in flight awaits has one effect only, an
    // Unrequested one (nothing shown, no mode switched); without it every answer is shown.
    ResponseDispatcher(TextLookup lookup, ExtensionMode& mode, RequestsInFlight* asked = nullptr)
        : lookup_(std::move(lookup)), mode_(mode), reader_(mode, asked) {}

    // Reads the frame as the session does, then appends its effects to `out` in order. Returns
    // false when the frame is dropped (checksum, lead byte) or its code is unknown; nothing is
    // appended then.
    bool dispatch(const FrameBytes& frame, WindowEffects& out);
    // Appends the effects of an answer already decoded and paired (no record of requests asked);
    // the mode follows it.
    void show(const UnitAnswer& answer, WindowEffects& out);
    // Appends the effects of an answer the session has read: the mode it came in and left are in it.
    void show(const LinkAnswer& answer, WindowEffects& out) const;

private:
    std::string text(const std::string& key) const;
    void floorBoxEffect(int port, std::string text, WindowEffects& out) const;
    void settingEffects(const LinkAnswer& answer, WindowEffects& out) const;
    void modeEffects(bool before, bool after, WindowEffects& out) const;

    TextLookup lookup_;
    ExtensionMode& mode_;
    AnswerReader reader_;
};

}  // namespace liftdesk
