#pragma once
// liftctl's words for a request to the unit that failed (no answer, never written, the line gone,
// a stop, an answer that names nothing), from the Error the unit client gives: "no answer to 'get
// floor 3' after 2 attempts of 100 ms; 1 other answer(s) passed over".

#include <string>

#include "base/result.h"

namespace liftdesk {

std::string exchangeFailureText(const Error& error);

}  // namespace liftdesk
