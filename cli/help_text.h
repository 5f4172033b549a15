#pragma once
// What `liftctl --help` and `liftctl COMMAND --help` print.

#include <string>

namespace liftdesk {

// "" is the overview; otherwise a command name ("get", "delete-all", ...).
bool hasHelpTopic(const std::string& topic);
std::string helpText(const std::string& topic);

}  // namespace liftdesk
