#pragma once
// One value a unit holds, named as a profile names it: section "settings", "floors" or
// "extensions", key "docking", "port6" or "id2.port5". The journal of writes records each write by
// its item, and an undo reads and writes items back.

#include <optional>
#include <string>

#include "protocol/unit_operation.h"

namespace liftdesk {

struct UnitItem {
    std::string section;
    std::string key;

    bool operator==(const UnitItem& other) const { return section == other.section && key == other.key; }
    bool operator!=(const UnitItem& other) const { return !(*this == other); }
};

// The item a set or delete of one value changes; nullopt for a query and for delete-all.
std::optional<UnitItem> itemWritten(const UnitOperation& write);
// The value the item holds once `write` took effect, as a query reads it back: the floor ("" after
// a delete), or the setting's option name or seconds.
std::string valueWritten(const UnitOperation& write);

// The query that reads the item; nullopt for a name that is no item.
std::optional<UnitOperation> itemQuery(const UnitItem& item);
// The request that makes the item hold `value` as a query reads it: a set, or for "" a floor's
// delete; nullopt for a name that is no item or a value it cannot hold.
std::optional<UnitOperation> itemWrite(const UnitItem& item, const std::string& value);

}  // namespace liftdesk
