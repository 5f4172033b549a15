#pragma once
// liftctl's words for a port, an extension ID or a floor it does not take, each saying what is
// allowed: "port '17' is not allowed: ports are 1 to 16".

#include <string>
#include <string_view>

namespace liftdesk {

std::string portRefusalText(std::string_view text);
std::string extensionIdRefusalText(std::string_view text);
std::string floorRefusalText(std::string_view text);

}  // namespace liftdesk
