#pragma once
// Validates one complete answer frame and turns it into window effects. Runs on the receive
// worker; switches the extension mode at dispatch time; never touches the window itself.

#include <cstdint>

#include "protocol/extension_mode.h"
#include "protocol/frames.h"
#include "i18n/text_lookup.h"
#include "window/window_effect.h"

namespace liftdesk {

// Result boxes of the settings groups.
constexpr int kCardPermissionResultBox = 1059;
constexpr int kUnlockTime1ResultBox = 1070;
constexpr int kUnlockTime2ResultBox = 1071;
constexpr int kSystemTypeResultBox = 1084;
constexpr int kDockingModeResultBox = 1088;
constexpr int kElevatorCallResultBox = 1074;
constexpr int kPortFunctionResultBox = 1124;

class ResponseDispatcher {
public:
    ResponseDispatcher(TextLookup lookup, ExtensionMode& mode) : lookup_(std::move(lookup)), mode_(mode) {}

    // Appends the frame's effects to `out` in order. Returns false when the frame is dropped
    // (checksum, lead byte) or its code is unknown; nothing is appended then.
    bool dispatch(const FrameBytes& frame, WindowEffects& out);

private:
    std::string text(const std::string& key) const;
    void floorBoxEffect(int port, std::string text, WindowEffects& out) const;
    int portOf(std::uint8_t adjustedByte2) const;

    TextLookup lookup_;
    ExtensionMode& mode_;
};

}  // namespace liftdesk
