#pragma once
// liftctl's English for a unit profile that does not check out, the reason after "FILE: ":
// "line 3: 'port2 5' is neither a [section] nor key=value", "[floors] port3: floor '123456' is not
// allowed: a floor is 1 to 5 digits (0 to 9) (empty: no floor)". A value's reason is the very
// sentence the command line gives for that value as an argument.

#include <string>

#include "client/profile_refusal.h"

namespace liftdesk {

std::string profileFailureText(const ProfileRefusal& refusal);

}  // namespace liftdesk
