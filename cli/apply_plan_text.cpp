/*
 * Turns the counts and the list in an ApplyPlan into English phrases, leaving out of the two
 * summaries whatever has a count of zero.
 */
#include "cli/apply_plan_text.h"

#include <vector>

namespace liftdesk {

namespace {
std::string counted(int n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "a", "a and b", "a, b and c"; `none` when there is nothing.
std::string joined(const std::vector<std::string>& parts, const std::string& none) {
    if (parts.empty()) return none;
    std::string out = parts.front();
    // With three parts, i = 1 puts ", " before the second and i = 2, the last, puts " and " before
    // the third.
    for (std::size_t i = 1; i < parts.size(); ++i) out += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return out;
}
}  // namespace

std::string planWritesText(const ApplyPlan& plan) {
    std::vector<std::string> parts;
    // A count of 0 is false here and adds no part, so 7 settings, no port floors and 1 extension
    // floor give "writes 7 settings and 1 extension floor".
    if (const int n = plan.writesIn("settings")) parts.push_back(counted(n, "setting", "settings"));
    if (const int n = plan.writesIn("floors")) parts.push_back(counted(n, "port floor", "port floors"));
    if (const int n = plan.writesIn("extensions")) parts.push_back(counted(n, "extension floor", "extension floors"));
    return "writes " + joined(parts, "nothing");
}

std::string planDeletesText(const ApplyPlan& plan) {
    std::vector<std::string> parts;
    if (const int n = plan.deletesIn("floors"))
        parts.push_back(counted(n, "emptied port floor", "emptied port floors"));
    if (const int n = plan.deletesIn("extensions"))
        parts.push_back(counted(n, "unlisted extension floor", "unlisted extension floors"));
    return "deletes " + joined(parts, "nothing");
}

std::string planDeletesList(const ApplyPlan& plan) {
    std::string out;
    // Lines keep the order of plan.deletes, each ending in a newline; with no deletes the text is
    // empty.
    for (const PlannedValue& v : plan.deletes) out += "  [" + v.section + "] " + v.key + " (holds " + v.value + ")\n";
    return out;
}

}  // namespace liftdesk
