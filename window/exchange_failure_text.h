#pragma once
// Why a request to the unit failed, in the current language: one sentence from an
// "IDD_EXCHANGE_*" text for the unit client's Error, then one line for each further fact (requests
// that never left, other answers passed over, bytes that formed no frame). The texts' {request},
// {attempts}, {ms}, {unsent} and {count} are filled in.

#include <string>

#include "base/result.h"
#include "i18n/text_lookup.h"

namespace liftdesk {

// "" without a lookup.
std::string exchangeFailureText(const Error& error, const TextLookup& lookup);

}  // namespace liftdesk
