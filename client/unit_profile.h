#pragma once
// A unit's values as a profile file: INI sections [settings], [floors] and [extensions], keys in a
// fixed order so that the same unit always dumps to the same bytes.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "client/profile_refusal.h"
#include "protocol/unit_settings.h"
#include "client/value_checks.h"
#include "protocol/port_byte.h"
#include "files/ini_file.h"

namespace liftdesk {

struct ProfileDifference {
    std::string section;
    std::string key;
    std::string profile;  // the value the profile asks for ("" for no floor)
    std::string unit;     // the value read back
};

struct UnitProfile {
    // Values as the unit reads them back: option names, seconds, floors ("" for none). A missing
    // entry is not part of the profile and is neither written nor checked.
    std::array<std::optional<std::string>, kSettings.size()> settings;
    std::array<std::optional<std::string>, kPortCount> floors;
    // With the section, the pairs listed are all that hold a floor; without it, pairs are left alone.
    bool hasExtensions = false;
    std::map<std::pair<int, int>, std::string> extensions;  // (ID, port) -> floor

    std::size_t valueCount() const;

    IniDocument toIni() const;
    // Checks the file's lines (checkProfileLayout), then every section, key and value the way the
    // command line checks them, and stores each
    // value as the unit will read it back ("2" -> "analog-protocol", 17 s -> "15"). Anything else is
    // refused with the first problem found and its facts.
    static Result<UnitProfile, ProfileRefusal> fromIni(const IniDocument& ini);
};

// A profile's sections, and the names of its keys: the same names name a unit's values in the
// journal of writes.
inline constexpr const char* kSettingsSection = "settings";
inline constexpr const char* kFloorsSection = "floors";
inline constexpr const char* kExtensionsSection = "extensions";

std::string portKey(int port);                 // "port3"
std::string extensionKey(int id, int port);    // "id2.port5"
// The port of "port3", the (ID, port) of "id2.port5" (any letter case); 0 for any other key.
int portOfKey(const std::string& key);
std::pair<int, int> extensionOfKey(const std::string& key);

}  // namespace liftdesk
