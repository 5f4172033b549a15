#pragma once
// Why a file could not be read or saved, in the current language: an "IDD_FILEFAIL_*" text for the
// file layer's Error (see i18n/safe_file.h), whose {file}, {limit} (MiB), {links} and {code} (the
// system's error number) are filled in.

#include <string>

#include "base/result.h"
#include "i18n/text_lookup.h"

namespace liftdesk {

// "" without a lookup.
std::string fileFailureText(const Error& error, const TextLookup& lookup);

}  // namespace liftdesk
