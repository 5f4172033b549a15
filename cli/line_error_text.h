#pragma once
// liftctl's words for a failure of the line to the unit: one English sentence per Error, naming
// the device or address and what to do about it.

#include <string>

#include "base/result.h"

namespace liftdesk {

std::string lineErrorText(const Error& error);

}  // namespace liftdesk
