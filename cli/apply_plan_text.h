#pragma once
// liftctl's English words for the plan of an apply (client/apply_plan.h): what a profile writes and
// what of the unit's values it deletes, as counts and, on request, as a list.

#include <string>

#include "client/apply_plan.h"

namespace liftdesk {

// "writes 7 settings, 15 port floors and 1 extension floor" ("writes nothing" when empty).
std::string planWritesText(const ApplyPlan& plan);
// "deletes 1 emptied port floor and 255 unlisted extension floors" ("deletes nothing").
std::string planDeletesText(const ApplyPlan& plan);
// One line per value deleted: "  [extensions] id3.port3 (holds 33)".
std::string planDeletesList(const ApplyPlan& plan);

}  // namespace liftdesk
