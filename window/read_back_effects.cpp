/*
 * Replays a written profile as window updates in two passes, settings first and then port rows.
 * The order matters: showing a setting can change mode, and the second pass reads mode to choose
 * between plain floors and extension floors.
 */
#include "window/read_back_effects.h"

#include <map>
#include <string>

#include "client/setting_values.h"
#include "window/port_rows.h"
#include "window/response_dispatcher.h"

namespace liftdesk {

WindowEffects readBackEffects(const UnitProfile& written, const std::vector<ProfileDifference>& differences,
                              const TextLookup& lookup, ExtensionMode& mode, const std::array<int, kPortCount>& rowIds) {
    // Holds only the values that differ, so a key not found means the unit agrees with the file.
    // With 17 in the file and 15 in the unit, readBack gives 15.
    std::map<std::pair<std::string, std::string>, std::string> unitSays;
    for (const ProfileDifference& d : differences) unitSays[{d.section, d.key}] = d.unit;
    auto readBack = [&](const char* section, const std::string& key, const std::string& fileValue) {
        const auto found = unitSays.find({section, key});
        return found == unitSays.end() ? fileValue : found->second;
    };

    WindowEffects out;
    ResponseDispatcher dispatcher(lookup, mode);
    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        if (!written.settings[i]) continue;
        const SettingSpec& spec = kSettings[i];
        const std::optional<std::uint8_t> param = settingParam(spec, readBack("settings", spec.name, *written.settings[i]));
        // A value that yields no parameter gives no answer to show, so the window keeps what it
        // has for that setting.
        if (!param) continue;
        UnitAnswer answer;
        answer.kind = UnitAnswer::Kind::SettingValue;
        answer.code = spec.code;
        answer.setting = &spec;
        answer.value = *param;
        dispatcher.show(answer, out);  // the port function switches the rows' mode as a Query would
    }
    for (int port = 1; port <= kPortCount; ++port) {
        const ControlId box = floorBoxOfPort(port);
        if (mode.load()) {
            const int id = rowIds[static_cast<std::size_t>(port - 1)];
            // A row naming no ID, or a profile without extensions, leaves the box as it is. A
            // named ID whose floor the profile does not list gets an empty text, unless the unit
            // reported another value.
            if (id == 0 || !written.hasExtensions) continue;
            const auto listed = written.extensions.find({id, port});
            const std::string fileValue = listed == written.extensions.end() ? std::string() : listed->second;
            out.push_back(WindowEffect::setText(box, readBack("extensions", extensionKey(id, port), fileValue)));
        } else if (const auto& floor = written.floors[static_cast<std::size_t>(port - 1)]) {
            out.push_back(WindowEffect::setText(box, readBack("floors", portKey(port), *floor)));
        }
    }
    return out;
}

}  // namespace liftdesk
