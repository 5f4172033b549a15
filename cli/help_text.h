#pragma once
// What `liftctl --help` and `liftctl COMMAND --help` print.

#include <string>
#include <vector>

namespace liftdesk {

// "" is the overview; otherwise a command name ("get", "delete-all", ...).
bool hasHelpTopic(const std::string& topic);
std::string helpText(const std::string& topic);
// The commands that have a help topic of their own, in the overview's order.
std::vector<std::string> helpTopics();

}  // namespace liftdesk
