#include "client/profile_transfer.h"

#include "client/setting_values.h"

namespace liftdesk {

namespace {
const char* const kFunctionWithExtensions = "ext-setting";

}  // namespace

bool dumpUnit(UnitClient& client, UnitProfile& out, std::string& error) {
    out = UnitProfile();
    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        const OperationResult r = client.run(UnitOperation::getSetting(kSettings[i]));
        if (!r.ok) return error = r.error, false;
        out.settings[i] = r.value;
    }
    for (int port = 1; port <= kPortCount; ++port) {
        const OperationResult r = client.run(UnitOperation::getFloor(port));
        if (!r.ok) return error = r.error, false;
        out.floors[static_cast<std::size_t>(port - 1)] = r.value;
    }
    if (out.settings[settingIndex(*findSetting("function"))] != kFunctionWithExtensions) return true;
    out.hasExtensions = true;
    for (int id = 1; id <= kExtensionIdCount; ++id) {
        for (int port = 1; port <= kPortCount; ++port) {
            const OperationResult r = client.run(UnitOperation::getExt(id, port));
            if (!r.ok) return error = r.error, false;
            if (!r.value.empty()) out.extensions[{id, port}] = r.value;
        }
    }
    return true;
}

ApplyReport applyProfile(UnitClient& client, const UnitProfile& profile, const std::atomic<bool>* stop) {
    ApplyReport report;
    auto run = [&](const UnitOperation& op, std::string* value) {
        if (stop && stop->load()) {
            report.interrupted = true;
            report.error = "interrupted";
            return false;
        }
        const OperationResult r = client.run(op);
        if (!r.ok) {
            report.error = r.error;
            report.inFlight = operationLabel(op);
            report.interrupted = r.interrupted;
            return false;
        }
        if (value) {
            *value = r.value;
            ++report.checked;
        } else {
            ++report.written;
        }
        return true;
    };
    auto compare = [&](const char* section, const std::string& key, const std::string& wanted, const std::string& got) {
        if (wanted != got) report.differences.push_back({section, key, wanted, got});
    };

    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        if (!profile.settings[i]) continue;
        std::string why;
        const std::optional<std::uint8_t> param = settingParam(kSettings[i], *profile.settings[i], why);
        if (!run(UnitOperation::setSetting(kSettings[i], *param), nullptr)) return report;
    }
    for (int port = 1; port <= kPortCount; ++port) {
        const auto& floor = profile.floors[static_cast<std::size_t>(port - 1)];
        if (!floor) continue;
        const UnitOperation op = floor->empty() ? UnitOperation::deleteFloor(port) : UnitOperation::setFloor(port, *floor);
        if (!run(op, nullptr)) return report;
    }
    for (const auto& [pair, floor] : profile.extensions)
        if (!run(UnitOperation::setExt(pair.first, pair.second, floor), nullptr)) return report;

    std::string got;
    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        if (!profile.settings[i]) continue;
        if (!run(UnitOperation::getSetting(kSettings[i]), &got)) return report;
        compare("settings", kSettings[i].name, *profile.settings[i], got);
    }
    for (int port = 1; port <= kPortCount; ++port) {
        const auto& floor = profile.floors[static_cast<std::size_t>(port - 1)];
        if (!floor) continue;
        if (!run(UnitOperation::getFloor(port), &got)) return report;
        compare("floors", portKey(port), *floor, got);
    }
    if (!profile.hasExtensions) return report;
    for (int id = 1; id <= kExtensionIdCount; ++id) {
        for (int port = 1; port <= kPortCount; ++port) {
            const auto listed = profile.extensions.find({id, port});
            const std::string wanted = listed == profile.extensions.end() ? std::string() : listed->second;
            if (!run(UnitOperation::getExt(id, port), &got)) return report;
            // The profile lists every pair that holds a floor: one it leaves out must hold none.
            if (!got.empty() && wanted.empty()) {
                if (!run(UnitOperation::deleteExt(id, port), nullptr)) return report;
                ++report.removed;
                if (!run(UnitOperation::getExt(id, port), &got)) return report;
            }
            compare("extensions", extensionKey(id, port), wanted, got);
        }
    }
    return report;
}

std::string applyProgressText(const ApplyReport& report, const UnitProfile& profile) {
    std::string text = "apply stopped after writing " + std::to_string(report.valuesWritten()) + " of " +
                       std::to_string(profile.valueCount()) + " values";
    if (!report.inFlight.empty())
        text += "; '" + report.inFlight + "' was in flight and may or may not have taken effect";
    return text + "; running apply again completes the profile";
}

}  // namespace liftdesk
