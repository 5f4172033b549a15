/*
 * Words a ProfileRefusal as one English reason. Problems of the file's form start with the line
 * number, most problems of a key or value with the section and key, and the remaining ones speak
 * of the profile as a whole. Reasons for a refused value come from the functions that judge such
 * values, so the wording stays in one place.
 */
#include "cli/profile_failure_text.h"

#include "cli/value_failure_text.h"
#include "client/setting_values.h"

namespace liftdesk {

namespace {
const char* const kSections = "a profile has [settings], [floors] and [extensions]";

std::string onLine(const ProfileRefusal& r, const std::string& what) {
    return "line " + std::to_string(r.line) + ": " + what;
}

std::string firstOn(const ProfileRefusal& r) { return "(first on line " + std::to_string(r.firstLine) + ")"; }

std::string at(const char* section, const ProfileRefusal& r) { return "[" + std::string(section) + "] " + r.key + ": "; }

// Runs the refused value through settingParam again just for the reason it writes to why; the
// result is ignored. Without a setting the reason stays empty.
std::string settingWhy(const ProfileRefusal& r) {
    std::string why;
    if (r.setting) settingParam(*r.setting, r.value, why);
    return why;
}
}  // namespace

std::string profileFailureText(const ProfileRefusal& r) {
    switch (r.problem) {
    case ProfileProblem::UnclosedSection: return onLine(r, "'" + r.text + "' has no closing ']'");
    case ProfileProblem::RepeatedSection:
        return onLine(r, "section [" + r.section + "] appears a second time " + firstOn(r) +
                             ": a profile lists each section once");
    case ProfileProblem::NotKeyValue: return onLine(r, "'" + r.text + "' is neither a [section] nor key=value");
    case ProfileProblem::KeyBeforeSection: return onLine(r, "'" + r.text + "' stands before any section: " + kSections);
    case ProfileProblem::RepeatedKey:
        return onLine(r, "key '" + r.key + "' appears a second time in [" + r.section + "] " + firstOn(r) +
                             ": a profile gives each value once");
    case ProfileProblem::UnknownSection: return "unknown section [" + r.section + "]: " + kSections;
    case ProfileProblem::UnknownSetting:
        return at("settings", r) + "unknown setting: use docking, system, card, unlock1, unlock2, call or function";
    case ProfileProblem::SecondsNotAllowed:
    case ProfileProblem::NotAnOption: return at("settings", r) + settingWhy(r);
    case ProfileProblem::UnknownFloorKey: return at("floors", r) + "unknown key: use port1 to port16";
    // The note on empty values is added for [floors] only; the [extensions] case below gives the
    // bare reason.
    case ProfileProblem::FloorNotAllowed: return at("floors", r) + floorRefusalText(r.value) + " (empty: no floor)";
    case ProfileProblem::UnknownExtensionKey:
        return at("extensions", r) + "unknown key: use idI.portP with I and P from 1 to 16";
    case ProfileProblem::ExtensionFloorNotAllowed: return at("extensions", r) + floorRefusalText(r.value);
    case ProfileProblem::ExtensionsNeedExtSetting:
        // Here value holds the profile's function setting, not a floor.
        return "[extensions] holds floors, which the unit keeps only with function=ext-setting, but the profile sets "
               "function=" + r.value;
    case ProfileProblem::NoValues: break;
    }
    return "the profile holds no values";
}

}  // namespace liftdesk
