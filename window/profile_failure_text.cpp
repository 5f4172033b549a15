/*
 * Turns a refusal into a text for the user: the problem picks a language key, the key's text is
 * looked up, and its placeholders are filled with facts from the refusal and from limits compiled
 * into the program. The same full list of facts is passed whatever the problem, so the wording
 * decides which of them appear.
 */
#include "window/profile_failure_text.h"

#include "i18n/placeholder_text.h"
#include "protocol/floor_codec.h"
#include "protocol/port_byte.h"

namespace liftdesk {

namespace {
const char* keyFor(ProfileProblem problem) {
    switch (problem) {
    case ProfileProblem::UnclosedSection: return "IDD_PROFILE_UNCLOSED";
    case ProfileProblem::RepeatedSection: return "IDD_PROFILE_SECTION_TWICE";
    case ProfileProblem::NotKeyValue: return "IDD_PROFILE_NOT_KEYVALUE";
    case ProfileProblem::KeyBeforeSection: return "IDD_PROFILE_BEFORE_SECTION";
    case ProfileProblem::RepeatedKey: return "IDD_PROFILE_KEY_TWICE";
    case ProfileProblem::UnknownSection: return "IDD_PROFILE_UNKNOWN_SECTION";
    case ProfileProblem::UnknownSetting: return "IDD_PROFILE_UNKNOWN_SETTING";
    case ProfileProblem::SecondsNotAllowed: return "IDD_PROFILE_SECONDS";
    case ProfileProblem::NotAnOption: return "IDD_PROFILE_OPTION";
    case ProfileProblem::UnknownFloorKey: return "IDD_PROFILE_UNKNOWN_PORT";
    case ProfileProblem::FloorNotAllowed: return "IDD_PROFILE_FLOOR";
    case ProfileProblem::UnknownExtensionKey: return "IDD_PROFILE_UNKNOWN_EXT";
    case ProfileProblem::ExtensionFloorNotAllowed: return "IDD_PROFILE_EXT_FLOOR";
    case ProfileProblem::ExtensionsNeedExtSetting: return "IDD_PROFILE_EXT_FUNCTION";
    // Leaves the switch for the return below, which also serves a value outside the enumerators.
    // With no default label, a compiler can warn when a new problem has no key here.
    case ProfileProblem::NoValues: break;
    }
    return "IDD_PROFILE_EMPTY";
}

// Names as a profile file writes them: file syntax, quoted untranslated in every language.
std::string joined(const char* const* names, std::size_t count) {
    std::string out;
    // The separator goes before each name but the first, so the names a and b give "a, b" and a
    // count of 0 gives an empty string.
    for (std::size_t i = 0; i < count; ++i) out += (i ? ", " : "") + std::string(names[i]);
    return out;
}

std::string settingNames() {
    std::string out;
    for (const SettingSpec& spec : kSettings) out += (out.empty() ? "" : ", ") + std::string(spec.name);
    return out;
}
}  // namespace

std::string profileFailureText(const ProfileRefusal& r, const TextLookup& lookup) {
    if (!lookup) return {};
    // May be null, when the refusal concerns no particular setting; the four facts taken from it
    // are then empty strings.
    const SettingSpec* spec = r.setting;
    return filledPlaceholders(
        lookup(keyFor(r.problem), kLongText),
        {{"{line}", std::to_string(r.line)},
         {"{first}", std::to_string(r.firstLine)},
         {"{text}", r.text},
         {"{section}", r.section},
         {"{key}", r.key},
         {"{value}", r.value},
         {"{min}", spec ? std::to_string(spec->minSeconds) : ""},
         {"{max}", spec ? std::to_string(spec->maxSeconds) : ""},
         {"{options}", spec ? joined(spec->options.data(), spec->optionCount) : ""},
         {"{count}", spec ? std::to_string(spec->optionCount) : ""},
         {"{settings}", settingNames()},
         {"{ports}", std::to_string(kPortCount)},
         {"{ids}", std::to_string(kExtensionIdCount)},
         {"{digits}", std::to_string(kMaxFloorDigits)}});
}

}  // namespace liftdesk
