#include "client/unit_profile.h"

#include <algorithm>
#include <cctype>

#include "client/profile_layout.h"
#include "client/setting_values.h"

namespace liftdesk {

namespace {
const char* const kSettingsSection = "settings";
const char* const kFloorsSection = "floors";
const char* const kExtensionsSection = "extensions";
const char* const kHeader = "; Liftdesk unit profile: liftctl dump writes it, liftctl apply writes it into a unit.\n";

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "port7" -> 7, anything else -> 0.
int numberAfter(const std::string& text, const std::string& prefix, int last) {
    if (text.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::optional<long> n = parseDecimal(std::string_view(text).substr(prefix.size()));
    return n && *n >= 1 && *n <= last && std::to_string(*n) == text.substr(prefix.size()) ? static_cast<int>(*n) : 0;
}

std::string where(const char* section, const std::string& key) { return "[" + std::string(section) + "] " + key + ": "; }

bool readSettings(const IniDocument& ini, const std::string& section, UnitProfile& out, std::string& error) {
    for (const std::string& key : ini.keys(section)) {
        const SettingSpec* spec = findSetting(key);
        if (!spec) {
            error = where(kSettingsSection, key) + "unknown setting: use docking, system, card, unlock1, unlock2, call or function";
            return false;
        }
        std::string why;
        const std::optional<std::uint8_t> param = settingParam(*spec, ini.get(section, key), why);
        if (!param) {
            error = where(kSettingsSection, key) + why;
            return false;
        }
        out.settings[static_cast<std::size_t>(spec - kSettings.data())] = settingValueText(*spec, *param);
    }
    return true;
}

bool readFloors(const IniDocument& ini, const std::string& section, UnitProfile& out, std::string& error) {
    for (const std::string& key : ini.keys(section)) {
        const int port = numberAfter(lower(key), "port", kPortCount);
        if (!port) {
            error = where(kFloorsSection, key) + "unknown key: use port1 to port16";
            return false;
        }
        const std::string value = ini.get(section, key);
        if (!value.empty() && !(error = checkFloor(value)).empty()) {
            error = where(kFloorsSection, key) + error + " (empty: no floor)";
            return false;
        }
        out.floors[static_cast<std::size_t>(port - 1)] = value;
    }
    return true;
}

bool readExtensions(const IniDocument& ini, const std::string& section, UnitProfile& out, std::string& error) {
    out.hasExtensions = true;
    for (const std::string& key : ini.keys(section)) {
        const std::string name = lower(key);
        const std::size_t dot = name.find('.');
        const int id = dot == std::string::npos ? 0 : numberAfter(name.substr(0, dot), "id", kExtensionIdCount);
        const int port = dot == std::string::npos ? 0 : numberAfter(name.substr(dot + 1), "port", kPortCount);
        if (!id || !port) {
            error = where(kExtensionsSection, key) + "unknown key: use idI.portP with I and P from 1 to 16";
            return false;
        }
        const std::string value = ini.get(section, key);
        if (!value.empty() && !(error = checkFloor(value)).empty()) {
            error = where(kExtensionsSection, key) + error;
            return false;
        }
        // An empty value says what leaving the pair out says: no floor.
        if (!value.empty()) out.extensions[{id, port}] = value;
    }
    return true;
}
}  // namespace

std::string portKey(int port) { return "port" + std::to_string(port); }

std::string extensionKey(int id, int port) { return "id" + std::to_string(id) + ".port" + std::to_string(port); }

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
    if (hasExtensions) skeleton += "[" + std::string(kExtensionsSection) + "]\n";
    IniDocument ini = IniDocument::parse(skeleton);
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        if (settings[i]) ini.set(kSettingsSection, kSettings[i].name, *settings[i]);
    for (int port = 1; port <= kPortCount; ++port)
        if (const auto& floor = floors[static_cast<std::size_t>(port - 1)]) ini.set(kFloorsSection, portKey(port), *floor);
    for (const auto& [pair, floor] : extensions) ini.set(kExtensionsSection, extensionKey(pair.first, pair.second), floor);
    return ini;
}

namespace {
// False, with the reason, for a profile that does not check out.
bool readProfile(const IniDocument& ini, UnitProfile& out, std::string& error) {
    if (!(error = checkProfileLayout(ini.serialize())).empty()) return false;
    for (const std::string& section : ini.sections()) {
        const std::string name = lower(section);
        const bool ok = name == kSettingsSection     ? readSettings(ini, section, out, error)
                        : name == kFloorsSection     ? readFloors(ini, section, out, error)
                        : name == kExtensionsSection ? readExtensions(ini, section, out, error)
                                                     : (error = "unknown section [" + section +
                                                                "]: a profile has [settings], [floors] and [extensions]",
                                                        false);
        if (!ok) return false;
    }
    const auto& function = out.settings[kSettings.size() - 1];
    if (!out.extensions.empty() && function && *function != "ext-setting") {
        error = "[extensions] holds floors, which the unit keeps only with function=ext-setting, but the profile sets "
                "function=" + *function;
        return false;
    }
    if (out.valueCount() == 0 && !out.hasExtensions) {
        error = "the profile holds no values";
        return false;
    }
    return true;
}
}  // namespace

Result<UnitProfile> UnitProfile::fromIni(const IniDocument& ini) {
    UnitProfile profile;
    Error invalid{ErrorCode::ProfileInvalid};
    if (!readProfile(ini, profile, invalid.detail)) return invalid;
    return profile;
}

}  // namespace liftdesk
