/*
 * Copies a whole profile out of a unit or into one, one request at a time. dumpUnit reads
 * settings, floors and, when the unit's function calls for them, extension floors, through
 * UnitReader. applyProfile makes all its listed writes first, then reads the values back and
 * records differences in an ApplyReport, which applyProgressText turns into a sentence when the
 * apply stopped early. Both check the stop flag before each request and report progress after each
 * one that succeeds.
 */
#include "client/profile_transfer.h"

#include "client/journaled_writer.h"
#include "client/setting_values.h"

#include <algorithm>

namespace liftdesk {

namespace {
const char* const kFunctionWithExtensions = "ext-setting";

Error stopped() { return Error::request(ErrorCode::Interrupted); }
}  // namespace

// On false, `value` is left as it was and error_ holds the reason, so a caller returns error() at
// once. Only answered requests advance done_.
bool UnitReader::read(const UnitOperation& op, std::string& value) {
    if (stop_ && stop_->load()) {
        error_ = stopped();
        return false;
    }
    OperationResult r = client_.run(op);
    if (!r) {
        error_ = r.error();
        return false;
    }
    value = std::move(r.value().value);
    if (progress_) progress_(++done_, total_);
    return true;
}

int dumpRequestCount(bool withExtensions) {
    return static_cast<int>(kSettings.size()) + kPortCount + (withExtensions ? kExtensionIdCount * kPortCount : 0);
}

Result<UnitProfile> dumpUnit(UnitClient& client, const std::atomic<bool>* stop, const TransferProgress& progress) {
    UnitProfile out;
    UnitReader reader(client, stop, progress, dumpRequestCount(false));
    std::string value;
    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        if (!reader.read(UnitOperation::getSetting(kSettings[i]), value)) return reader.error();
        out.settings[i] = value;
    }
    // The total starts without the extension reads, because whether they are needed is known only
    // once the function setting has been read. It is raised here, before the floors are counted.
    if (out.settings[settingIndex(*findSetting("function"))] == kFunctionWithExtensions)
        reader.setTotal(dumpRequestCount(true));
    for (int port = 1; port <= kPortCount; ++port) {
        if (!reader.read(UnitOperation::getFloor(port), value)) return reader.error();
        out.floors[static_cast<std::size_t>(port - 1)] = value;
    }
    if (out.settings[settingIndex(*findSetting("function"))] != kFunctionWithExtensions) return out;
    out.hasExtensions = true;
    for (int id = 1; id <= kExtensionIdCount; ++id) {
        for (int port = 1; port <= kPortCount; ++port) {
            if (!reader.read(UnitOperation::getExt(id, port), value)) return reader.error();
            // A pair without a floor gets no entry, so a missing pair means an empty floor, as
            // compareProfiles and applyProfile also take it.
            if (!value.empty()) out.extensions[{id, port}] = value;
        }
    }
    return out;
}

namespace {
// Requests an apply makes when the unit already holds only what the profile lists.
int applyRequestCount(const UnitProfile& profile) {
    int values = 0;
    for (const auto& setting : profile.settings) values += setting ? 1 : 0;
    for (const auto& floor : profile.floors) values += floor ? 1 : 0;
    const int extensions = static_cast<int>(profile.extensions.size());
    // Settings and floors cost a write and a read-back each. Extension floors cost one write each,
    // but their check reads every pair, listed or not: 3 values and 2 extension floors make 6 + 2
    // plus kExtensionIdCount * kPortCount.
    return 2 * values + extensions + (profile.hasExtensions ? kExtensionIdCount * kPortCount : 0);
}
}  // namespace

ApplyReport applyProfile(UnitClient& client, const UnitProfile& profile, const std::atomic<bool>* stop,
                         const TransferProgress& progress, JournaledWriter* journal) {
    ApplyReport report;
    report.planned = static_cast<int>(profile.valueCount());
    int done = 0;
    int total = applyRequestCount(profile);
    // Runs one request and keeps the report's counts. A null `value` marks a write and any other a
    // read; false means the report holds the error and the apply must end. A stop seen here leaves
    // inFlight empty, since no request was begun.
    auto run = [&](const UnitOperation& op, std::string* value) {
        if (stop && stop->load()) {
            report.error = stopped();
            return false;
        }
        // Only writes go through the journal; reads go straight to the client even when there is
        // one.
        OperationResult r = journal && !value ? journal->write(op) : client.run(op);
        if (!r) {
            report.error = r.error();
            report.inFlight = operationLabel(op);
            report.failed = op;
            report.unsent = journal && !value && !journal->sentLast();
            return false;
        }
        if (value) {
            *value = std::move(r.value().value);
            ++report.checked;
        } else {
            ++report.written;
        }
        if (progress) progress(++done, std::max(done, total));
        return true;
    };
    auto compare = [&](const char* section, const std::string& key, const std::string& wanted, const std::string& got) {
        if (wanted != got) report.differences.push_back({section, key, wanted, got});
    };

    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        if (!profile.settings[i]) continue;
        // The profile must have been checked beforehand: the parameter is used without testing
        // that the value had one.
        const std::optional<std::uint8_t> param = settingParam(kSettings[i], *profile.settings[i]);
        if (!run(UnitOperation::setSetting(kSettings[i], *param), nullptr)) return report;
    }
    for (int port = 1; port <= kPortCount; ++port) {
        const auto& floor = profile.floors[static_cast<std::size_t>(port - 1)];
        if (!floor) continue;
        // A floor listed as empty is deleted from the unit, while one not listed was skipped above
        // and stays untouched.
        const UnitOperation op = floor->empty() ? UnitOperation::deleteFloor(port) : UnitOperation::setFloor(port, *floor);
        if (!run(op, nullptr)) return report;
    }
    for (const auto& [pair, floor] : profile.extensions)
        if (!run(UnitOperation::setExt(pair.first, pair.second, floor), nullptr)) return report;

    // Reading back starts only after every listed write has succeeded. A value that differs is
    // recorded and the check goes on; only a failed request ends it, leaving the differences found
    // so far.
    std::string got;
    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        if (!profile.settings[i]) continue;
        if (!run(UnitOperation::getSetting(kSettings[i]), &got)) return report;
        compare(kSettingsSection, kSettings[i].name, *profile.settings[i], got);
    }
    for (int port = 1; port <= kPortCount; ++port) {
        const auto& floor = profile.floors[static_cast<std::size_t>(port - 1)];
        if (!floor) continue;
        if (!run(UnitOperation::getFloor(port), &got)) return report;
        compare(kFloorsSection, portKey(port), *floor, got);
    }
    if (!profile.hasExtensions) return report;
    for (int id = 1; id <= kExtensionIdCount; ++id) {
        for (int port = 1; port <= kPortCount; ++port) {
            const auto listed = profile.extensions.find({id, port});
            const std::string wanted = listed == profile.extensions.end() ? std::string() : listed->second;
            if (!run(UnitOperation::getExt(id, port), &got)) return report;
            // The profile lists every pair that holds a floor: one it leaves out must hold none.
            if (!got.empty() && wanted.empty()) {
                total += 2;  // the delete and its read-back
                if (!run(UnitOperation::deleteExt(id, port), nullptr)) return report;
                // run() has counted this delete in `written` too; `removed` tells the deletes of
                // unlisted floors apart from the profile's own values.
                ++report.removed;
                if (!run(UnitOperation::getExt(id, port), &got)) return report;
            }
            // After a delete, `got` is the fresh read-back, so a floor that is still there shows
            // up as a difference.
            compare(kExtensionsSection, extensionKey(id, port), wanted, got);
        }
    }
    return report;
}

std::string applyProgressText(const ApplyReport& report, const UnitProfile& profile) {
    std::string text = "apply stopped after writing " + std::to_string(report.valuesWritten()) + " of " +
                       std::to_string(profile.valueCount()) + " values";
    // Stopped while the line had taken nothing of its only attempt: that request never left.
    const bool neverLeft = (report.interrupted() && report.error->attempts == 0 && report.error->unsent == 1 &&
                            report.error->cause == ErrorCode::Interrupted) ||
                           report.unsent;
    // A request is named only if one was begun: as not sent when that is certain, otherwise as
    // possibly done, because a write whose answer is missing may still have reached the unit.
    if (neverLeft)
        text += "; '" + report.inFlight + "' was not sent";
    else if (!report.inFlight.empty())
        text += "; '" + report.inFlight + "' was in flight and may or may not have taken effect";
    return text + "; running apply again completes the profile";
}

}  // namespace liftdesk
