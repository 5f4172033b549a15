#pragma once
// Why a unit profile does not check out, as facts: the problem and what it concerns. The client
// never words a refusal; liftctl (cli/profile_failure_text) and the window
// (window/profile_failure_text) each word it at their edge.

#include <string>

#include "protocol/unit_settings.h"

namespace liftdesk {

enum class ProfileProblem {
    // The file's lines (line; text is the line as written, trimmed)
    UnclosedSection,    // line, text: "[settings" has no closing ']'
    RepeatedSection,    // line, section (as written), firstLine
    NotKeyValue,        // line, text
    KeyBeforeSection,   // line, text
    RepeatedKey,        // line, key and section (as written), firstLine
    // Sections, keys and values (key and value as written)
    UnknownSection,           // section
    UnknownSetting,           // key in [settings]
    SecondsNotAllowed,        // key, value, setting: a time outside the setting's seconds
    NotAnOption,              // key, value, setting: neither an option's name nor its number
    UnknownFloorKey,          // key in [floors]
    FloorNotAllowed,          // key, value in [floors]
    UnknownExtensionKey,      // key in [extensions]
    ExtensionFloorNotAllowed, // key, value in [extensions]
    // The profile as a whole
    ExtensionsNeedExtSetting, // value: the function the profile sets instead of ext-setting
    NoValues,
};

struct ProfileRefusal {
    ProfileProblem problem = ProfileProblem::NoValues;
    int line = 0;       // the line it stands on (1-based), 0 when it concerns no one line
    int firstLine = 0;  // RepeatedSection, RepeatedKey: the line of its first appearance
    std::string text{};     // the whole line
    std::string section{};
    std::string key{};
    std::string value{};
    const SettingSpec* setting = nullptr;  // SecondsNotAllowed, NotAnOption
};

}  // namespace liftdesk
