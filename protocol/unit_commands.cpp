/*
 * Holds the table that gives each command code its name, the meaning of its byte 2 and its action,
 * and looks codes up in it. The port-byte rule and the answer decoder branch on these columns
 * instead of on code numbers.
 */
#include "protocol/unit_commands.h"

namespace liftdesk {

namespace {
using A = CommandAddress;
using Do = CommandAction;
}  // namespace

// Codes 11 to 13 repeat the actions of 1 to 3 and differ in the address, so the decoder handles 1
// and 11 in one case. Keep kCommandCount in step: a row too few would leave a zeroed entry with a
// null name.
const std::array<CommandSpec, kCommandCount> kCommands = {{
    {CMD_FLOOR_SET, "floor set", A::PortByte, Do::SetFloor},
    {CMD_FLOOR_QUERY, "floor query", A::PortByte, Do::QueryFloor},
    {CMD_FLOOR_DELETE, "floor delete", A::PortByte, Do::DeleteFloor},
    {CMD_CARD_PERMISSION, "card permission", A::SettingParam, Do::Setting},
    {CMD_UNLOCK_TIME_1, "unlock time 1", A::SettingParam, Do::Setting},
    {CMD_UNLOCK_TIME_2, "unlock time 2", A::SettingParam, Do::Setting},
    {CMD_SYSTEM_TYPE, "system type", A::SettingParam, Do::Setting},
    {CMD_DOCKING_MODE, "docking mode", A::SettingParam, Do::Setting},
    {CMD_ELEVATOR_CALL, "elevator call", A::SettingParam, Do::Setting},
    {CMD_PORT_FUNCTION, "port function", A::SettingParam, Do::Setting},
    {CMD_EXT_SET, "extension set", A::CompositeAddress, Do::SetFloor},
    {CMD_EXT_QUERY, "extension query", A::CompositeAddress, Do::QueryFloor},
    {CMD_EXT_DELETE, "extension delete", A::CompositeAddress, Do::DeleteFloor},
}};

// The result points into the constant table, so callers may keep it.
const CommandSpec* findCommand(std::uint8_t code) {
    for (const CommandSpec& command : kCommands)
        if (command.code == code) return &command;
    return nullptr;
}

}  // namespace liftdesk
