/*
 * Works out what applying a profile would write and delete. The overload that takes a client
 * queries the unit only where the profile could delete something, then hands the holdings to the
 * other overload, which compares them with the profile and makes no request. Progress is measured
 * against planRequestCount, so its conditions must stay the same as those of the reading loops.
 */
#include "client/apply_plan.h"

#include <algorithm>

namespace liftdesk {

namespace {
int countIn(const std::vector<PlannedValue>& values, const std::string& section) {
    return static_cast<int>(
        std::count_if(values.begin(), values.end(), [&](const PlannedValue& v) { return v.section == section; }));
}

// Ports count from 1 and the array from 0, so port 6 is floors[5]; nothing checks the range here.
// No value means the profile leaves the port alone, an empty string that it empties it.
const std::optional<std::string>& floorOf(const UnitProfile& profile, int port) {
    return profile.floors[static_cast<std::size_t>(port - 1)];
}
}  // namespace

int ApplyPlan::writesIn(const std::string& section) const { return countIn(writes, section); }

int ApplyPlan::deletesIn(const std::string& section) const { return countIn(deletes, section); }

int planRequestCount(const UnitProfile& profile) {
    int n = profile.hasExtensions ? kExtensionIdCount * kPortCount : 0;
    // Adds 1 for a port listed as empty, 0 for one that is absent or has a floor.
    for (int port = 1; port <= kPortCount; ++port) n += floorOf(profile, port) && floorOf(profile, port)->empty();
    return n;
}

ApplyPlan planApply(const UnitProfile& profile, const UnitHoldings& held) {
    ApplyPlan plan;
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        if (profile.settings[i]) plan.writes.push_back({kSettingsSection, kSettings[i].name, *profile.settings[i]});
    for (int port = 1; port <= kPortCount; ++port) {
        const auto& floor = floorOf(profile, port);
        if (floor && !floor->empty()) plan.writes.push_back({kFloorsSection, portKey(port), *floor});
    }
    for (const auto& [pair, floor] : profile.extensions)
        plan.writes.push_back({kExtensionsSection, extensionKey(pair.first, pair.second), floor});

    // With "port6=" in the profile and "123" in the unit, port 6 becomes a delete; if the unit
    // holds "" there, nothing is planned.
    for (const auto& [port, floor] : held.floors) {
        const auto& wanted = floorOf(profile, port);
        if (!floor.empty() && wanted && wanted->empty()) plan.deletes.push_back({kFloorsSection, portKey(port), floor});
    }
    // Without the section the unit's extension floors stay; a section that lists none deletes each
    // one held.
    if (profile.hasExtensions) {
        for (const auto& [pair, floor] : held.extensions)
            if (!floor.empty() && !profile.extensions.count(pair))
                plan.deletes.push_back({kExtensionsSection, extensionKey(pair.first, pair.second), floor});
    }
    return plan;
}

Result<ApplyPlan> planApply(UnitClient& client, const UnitProfile& profile, const std::atomic<bool>* stop,
                            const TransferProgress& progress) {
    UnitHoldings held;
    UnitReader reader(client, stop, progress, planRequestCount(profile));
    std::string value;
    for (int port = 1; port <= kPortCount; ++port) {
        const auto& floor = floorOf(profile, port);
        if (!floor || !floor->empty()) continue;
        if (!reader.read(UnitOperation::getFloor(port), value)) return reader.error();
        held.floors.emplace_back(port, value);
    }
    if (profile.hasExtensions) {
        for (int id = 1; id <= kExtensionIdCount; ++id) {
            for (int port = 1; port <= kPortCount; ++port) {
                if (!reader.read(UnitOperation::getExt(id, port), value)) return reader.error();
                held.extensions.push_back({{id, port}, value});
            }
        }
    }
    return planApply(profile, held);
}

}  // namespace liftdesk
