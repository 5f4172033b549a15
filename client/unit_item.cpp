/*
 * Translates between unit operations and the section and key names of a profile. itemWritten and
 * valueWritten describe a write as an item and its resulting value; itemQuery and itemWrite go the
 * other way and build requests from names. itemWrite relies on itemQuery to parse the key, so both
 * accept the same items. What cannot be translated comes back as nullopt.
 */
#include "client/unit_item.h"

#include "client/setting_values.h"
#include "client/unit_profile.h"
#include "protocol/floor_codec.h"

namespace liftdesk {

std::optional<UnitItem> itemWritten(const UnitOperation& write) {
    using Kind = UnitOperation::Kind;
    switch (write.kind) {
    // Set and delete name the same item, so changes of either kind to one port can be matched by
    // comparing items.
    case Kind::SetFloor:
    case Kind::DeleteFloor:
        return UnitItem{kFloorsSection, portKey(write.port)};
    case Kind::SetExt:
    case Kind::DeleteExt:
        return UnitItem{kExtensionsSection, extensionKey(write.extensionId, write.port)};
    case Kind::SetSetting:
        return UnitItem{kSettingsSection, write.setting->name};
    case Kind::GetFloor:
    case Kind::GetExt:
    case Kind::GetSetting:
    case Kind::DeleteAll:
        break;
    }
    return std::nullopt;
}

std::string valueWritten(const UnitOperation& write) {
    if (write.kind == UnitOperation::Kind::SetSetting)
        return settingValueText(*write.setting, write.param).value_or(std::string());
    return write.kind == UnitOperation::Kind::SetFloor || write.kind == UnitOperation::Kind::SetExt ? write.floor
                                                                                                     : std::string();
}

std::optional<UnitOperation> itemQuery(const UnitItem& item) {
    if (item.section == kFloorsSection) {
        // Port 0 stands for a key that names no port, and falls through to nullopt.
        if (const int port = portOfKey(item.key)) return UnitOperation::getFloor(port);
    } else if (item.section == kExtensionsSection) {
        // Only the id is tested, zero meaning no match; id2.port5 gives id 2 and port 5.
        if (const auto [id, port] = extensionOfKey(item.key); id) return UnitOperation::getExt(id, port);
    } else if (item.section == kSettingsSection) {
        if (const SettingSpec* spec = findSetting(item.key)) return UnitOperation::getSetting(*spec);
    }
    return std::nullopt;
}

std::optional<UnitOperation> itemWrite(const UnitItem& item, const std::string& value) {
    const std::optional<UnitOperation> query = itemQuery(item);
    if (!query) return std::nullopt;
    if (query->kind == UnitOperation::Kind::GetSetting) {
        // A setting has no delete, so its value must convert to a parameter, whatever the text.
        const std::optional<std::uint8_t> param = settingParam(*query->setting, value);
        if (!param) return std::nullopt;
        return UnitOperation::setSetting(*query->setting, *param);
    }
    // Empty text skips the floor check because it asks for a delete.
    if (!value.empty() && !isFloorText(value)) return std::nullopt;
    // For port6, a floor text gives setFloor on port 6 and "" gives deleteFloor. Settings have
    // returned above, so whatever is not GetFloor here is an extension floor.
    if (query->kind == UnitOperation::Kind::GetFloor)
        return value.empty() ? UnitOperation::deleteFloor(query->port) : UnitOperation::setFloor(query->port, value);
    return value.empty() ? UnitOperation::deleteExt(query->extensionId, query->port)
                         : UnitOperation::setExt(query->extensionId, query->port, value);
}

}  // namespace liftdesk
