/*
 * Turns a unit's values into a profile INI document and back. toIni writes the values that are
 * set, in table and port order. fromIni hands the document to readProfile, which checks the layout
 * first and then passes each section to the reader for its name. The readers fill one shared
 * UnitProfile, and the first refusal ends the work. Rules that span sections are checked after the
 * loop, once the whole profile is filled.
 */
#include "client/unit_profile.h"

#include <algorithm>
#include <cctype>

#include "client/profile_layout.h"
#include "client/setting_values.h"
#include "protocol/floor_codec.h"

namespace liftdesk {

namespace {
const char* const kHeader = "; Liftdesk unit profile: liftctl dump writes it, liftctl apply writes it into a unit.\n";

std::string lower(std::string text) {
    // tolower is undefined for a negative char, hence the step through unsigned char for bytes
    // above 0x7F.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "port7" -> 7, anything else -> 0.
int numberAfter(const std::string& text, const std::string& prefix, int last) {
    if (text.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::optional<long> n = parseDecimal(std::string_view(text).substr(prefix.size()));
    // Writing the number back must give the same text: "port07" parses to 7, but "7" is not "07",
    // so it yields 0. That leaves one spelling for each port, letter case aside.
    return n && *n >= 1 && *n <= last && std::to_string(*n) == text.substr(prefix.size()) ? static_cast<int>(*n) : 0;
}

ProfileRefusal refusal(ProfileProblem problem, const std::string& key, std::string value = {}) {
    ProfileRefusal out{problem};
    out.key = key;
    out.value = std::move(value);
    return out;
}

using Refusal = std::optional<ProfileRefusal>;

Refusal readSettings(const IniDocument& ini, const std::string& section, UnitProfile& out) {
    for (const std::string& key : ini.keys(section)) {
        const SettingSpec* spec = findSetting(key);
        if (!spec) return refusal(ProfileProblem::UnknownSetting, key);
        const std::string value = ini.get(section, key);
        const std::optional<std::uint8_t> param = settingParam(*spec, value);
        if (!param) {
            ProfileRefusal refused =
                refusal(spec->isSeconds() ? ProfileProblem::SecondsNotAllowed : ProfileProblem::NotAnOption, key, value);
            refused.setting = spec;
            return refused;
        }
        out.settings[settingIndex(*spec)] = settingValueText(*spec, *param);
    }
    return std::nullopt;
}

Refusal readFloors(const IniDocument& ini, const std::string& section, UnitProfile& out) {
    for (const std::string& key : ini.keys(section)) {
        const int port = portOfKey(key);
        if (!port) return refusal(ProfileProblem::UnknownFloorKey, key);
        const std::string value = ini.get(section, key);
        if (!value.empty() && !isFloorText(value)) return refusal(ProfileProblem::FloorNotAllowed, key, value);
        // An empty text is stored too, and so counts in valueCount, unlike a port left out. Port 1
        // sits at index 0.
        out.floors[static_cast<std::size_t>(port - 1)] = value;
    }
    return std::nullopt;
}

Refusal readExtensions(const IniDocument& ini, const std::string& section, UnitProfile& out) {
    // Set before the keys are looked at, so a section with no keys still marks the profile as one
    // that governs the pairs.
    out.hasExtensions = true;
    for (const std::string& key : ini.keys(section)) {
        const auto [id, port] = extensionOfKey(key);
        if (!id || !port) return refusal(ProfileProblem::UnknownExtensionKey, key);
        const std::string value = ini.get(section, key);
        if (!value.empty() && !isFloorText(value))
            return refusal(ProfileProblem::ExtensionFloorNotAllowed, key, value);
        // An empty value says what leaving the pair out says: no floor.
        if (!value.empty()) out.extensions[{id, port}] = value;
    }
    return std::nullopt;
}
}  // namespace

std::string portKey(int port) { return "port" + std::to_string(port); }

std::string extensionKey(int id, int port) { return "id" + std::to_string(id) + ".port" + std::to_string(port); }

int portOfKey(const std::string& key) { return numberAfter(lower(key), "port", kPortCount); }

// Cuts at the first dot and reads both halves: "ID2.Port5" gives {2, 5}. When either half fails
// the result is {0, 0}, not a half-filled pair, so "id2.port99" does not yield an ID.
std::pair<int, int> extensionOfKey(const std::string& key) {
    const std::string name = lower(key);
    const std::size_t dot = name.find('.');
    const int id = dot == std::string::npos ? 0 : numberAfter(name.substr(0, dot), "id", kExtensionIdCount);
    const int port = dot == std::string::npos ? 0 : numberAfter(name.substr(dot + 1), "port", kPortCount);
    return id && port ? std::pair<int, int>{id, port} : std::pair<int, int>{0, 0};
}

std::size_t UnitProfile::valueCount() const {
    std::size_t n = extensions.size();
    for (const auto& value : settings) n += value.has_value();
    for (const auto& value : floors) n += value.has_value();
    return n;
}

IniDocument UnitProfile::toIni() const {
    // The sections come first, in a fixed order, and each key is appended to its own section.
    std::string skeleton = kHeader;
    skeleton += "[" + std::string(kSettingsSection) + "]\n[" + kFloorsSection + "]\n";
    // Written even when no pair holds a floor: without the section, reading the file back would
    // leave hasExtensions false.
    if (hasExtensions) skeleton += "[" + std::string(kExtensionsSection) + "]\n";
    IniDocument ini = IniDocument::parse(skeleton);
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        if (settings[i]) ini.set(kSettingsSection, kSettings[i].name, *settings[i]);
    for (int port = 1; port <= kPortCount; ++port)
        if (const auto& floor = floors[static_cast<std::size_t>(port - 1)]) ini.set(kFloorsSection, portKey(port), *floor);
    // The map sorts by the numbers, so id2 comes before id10, as it would not by text.
    for (const auto& [pair, floor] : extensions) ini.set(kExtensionsSection, extensionKey(pair.first, pair.second), floor);
    return ini;
}

namespace {
// The first problem of a profile, or nullopt when it checks out.
Refusal readProfile(const IniDocument& ini, UnitProfile& out) {
    // The file's own bytes when it is as read (a large file is then not copied again).
    const std::optional<std::string_view> asRead = ini.textAsRead();
    if (Refusal layout = checkProfileLayout(asRead ? *asRead : std::string_view(ini.serialize()))) return layout;
    for (const std::string& section : ini.sections()) {
        const std::string name = lower(section);
        Refusal refused;
        if (name == kSettingsSection) {
            refused = readSettings(ini, section, out);
        } else if (name == kFloorsSection) {
            refused = readFloors(ini, section, out);
        } else if (name == kExtensionsSection) {
            refused = readExtensions(ini, section, out);
        } else {
            refused = ProfileRefusal{ProfileProblem::UnknownSection};
            refused->section = section;
        }
        if (refused) return refused;
    }
    // Relies on the last entry of kSettings being the setting that decides whether pairs can be
    // used, so a setting added to the table must go before it. The check waits until after the
    // loop because [extensions] may stand above [settings]. A profile without that setting passes,
    // and so does an [extensions] section with no floors.
    const auto& function = out.settings[kSettings.size() - 1];
    if (!out.extensions.empty() && function && *function != "ext-setting")
        return refusal(ProfileProblem::ExtensionsNeedExtSetting, {}, *function);
    // An empty [extensions] section is content enough, since it says that no pair holds a floor.
    if (out.valueCount() == 0 && !out.hasExtensions) return ProfileRefusal{ProfileProblem::NoValues};
    return std::nullopt;
}
}  // namespace

Result<UnitProfile, ProfileRefusal> UnitProfile::fromIni(const IniDocument& ini) {
    UnitProfile profile;
    if (Refusal refused = readProfile(ini, profile)) return std::move(*refused);
    return profile;
}

}  // namespace liftdesk
