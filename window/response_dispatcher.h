#pragma once
// Decodes one complete answer frame (protocol/unit_answer.h) and turns it into window effects. Runs on the receive
// worker; switches the extension mode at dispatch time; never touches the window itself.

#include <cstdint>

#include "protocol/extension_mode.h"
#include "protocol/frames.h"
#include "i18n/text_lookup.h"
#include "protocol/unit_answer.h"
#include "window/requests_in_flight.h"
#include "window/window_effect.h"

namespace liftdesk {

class ResponseDispatcher {
public:
    // With `asked`, an answer whose code no request in flight awaits has one effect only, an
    // Unrequested one (nothing shown, no mode switched); without it every answer is shown.
    ResponseDispatcher(TextLookup lookup, ExtensionMode& mode, RequestsInFlight* asked = nullptr)
        : lookup_(std::move(lookup)), mode_(mode), asked_(asked) {}

    // Appends the frame's effects to `out` in order. Returns false when the frame is dropped
    // (checksum, lead byte) or its code is unknown; nothing is appended then.
    bool dispatch(const FrameBytes& frame, WindowEffects& out);
    // Appends the effects of an answer already decoded and paired (no record of requests asked).
    void show(const UnitAnswer& answer, WindowEffects& out);

private:
    std::string text(const std::string& key) const;
    void floorBoxEffect(int port, std::string text, WindowEffects& out) const;
    void settingEffects(const UnitAnswer& answer, WindowEffects& out);
    void enterExtensionMode(bool enter, WindowEffects& out);

    TextLookup lookup_;
    ExtensionMode& mode_;
    RequestsInFlight* asked_;
};

}  // namespace liftdesk
