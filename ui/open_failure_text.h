#pragma once
// Why Open failed, in the current language: composed from the facts the link gives (what failed,
// the device, the group that owns it, the program holding it) and the "IDD_OPENFAIL_*" texts, whose
// {device}, {group} and {holder} are filled in.

#include <string>

#include "link/serial_link.h"
#include "i18n/text_lookup.h"

namespace liftdesk {

struct OpenFailureFacts {
    CSerialLink::OpenError error = CSerialLink::OpenError::Other;
    std::string device;  // the path that was opened
    std::string group;   // owner group of the device; "" when unknown
    std::string holder;  // "minicom (pid 1234)"; "" when unknown
};

// "" for OpenError::None.
std::string openFailureText(const OpenFailureFacts& facts, const TextLookup& lookup);

}  // namespace liftdesk
