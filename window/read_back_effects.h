#pragma once
// What the window shows after a profile file was written into the unit: the values the read-back
// found (the file's value where the unit read back the same, the unit's own where it differs), put
// into the boxes and lists as if each had been queried, so that nothing on screen contradicts the
// unit and Set all has nothing left to undo.

#include "client/unit_profile.h"
#include "i18n/text_lookup.h"
#include "protocol/extension_mode.h"
#include "window/window_effect.h"

#include <vector>

namespace liftdesk {

// `rowIds`: the extension ID each port row names (0 for none), for the extension floors shown.
WindowEffects readBackEffects(const UnitProfile& written, const std::vector<ProfileDifference>& differences,
                              const TextLookup& lookup, ExtensionMode& mode, const std::array<int, kPortCount>& rowIds);

}  // namespace liftdesk
