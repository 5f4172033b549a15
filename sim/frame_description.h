#pragma once
// One-line readings of frames for the unit's verbose log: the bytes in hex, then what they say.

#include <string>

#include "protocol/frames.h"

namespace liftdesk {

std::string describeRequest(const RequestFrame& request);
std::string describeResponse(const ResponseFrame& response);

}  // namespace liftdesk
