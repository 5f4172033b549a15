#pragma once
// Why Open failed, in the current language: composed from the link's Error (what failed, the
// device or address, the group that owns the device, the program holding it) and the
// "IDD_OPENFAIL_*" texts, whose {device}, {group}, {holder} and {address} are filled in.

#include <string>

#include "base/result.h"
#include "i18n/text_lookup.h"

namespace liftdesk {

// "" without a lookup.
std::string openFailureText(const Error& error, const TextLookup& lookup);

// The far end of a tcp:// name as the window names it ("HOST:PORT"), or the name as given.
std::string networkAddressText(const std::string& name);

}  // namespace liftdesk
