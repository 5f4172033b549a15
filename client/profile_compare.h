#pragma once
// Comparing a profile file with what a unit holds, without writing anything: each value the file
// lists that the unit holds otherwise, and, when the file lists extension floors, each extension
// floor of either side the other does not hold alike.

#include <vector>

#include "client/unit_profile.h"

namespace liftdesk {

// Rows in the profile's order (settings, floors, extensions); `profile` is the file's value ("" for
// none), `unit` the unit's.
std::vector<ProfileDifference> compareProfiles(const UnitProfile& file, const UnitProfile& unit);

}  // namespace liftdesk
