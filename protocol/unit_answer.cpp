/*
 * Decodes a received frame into a UnitAnswer. Lead byte, checksum and command code are checked
 * first, then the command's action picks the kind. A setting's answer is sorted by its status byte
 * and returned without a port, while a floor answer gets its port from byte 2 by the reading the
 * caller chose.
 */
#include "protocol/unit_answer.h"

#include "protocol/floor_codec.h"
#include "protocol/port_byte.h"
#include "protocol/unit_commands.h"

namespace liftdesk {

namespace {
void readAddress(const FrameBytes& frame, PortReading reading, UnitAnswer& out) {
    const std::uint8_t byte2 = frame[2];
    switch (reading) {
    case PortReading::ByCommand:
        // Relies on decodeAnswer having filled in out.extension beforehand. For a port command
        // extensionId stays 0.
        if (out.extension) {
            out.port = portOfAddress(byte2);
            out.extensionId = extensionIdOfAddress(byte2);
        } else {
            out.port = portOfPortByte(byte2);
        }
        break;
    case PortReading::WindowNormalMode:
        out.port = windowAnswerPort(byte2, false);
        break;
    case PortReading::WindowExtensionMode:
        out.port = windowAnswerPort(byte2, true);
        // Byte 0x23 reads as port 4 and extension ID 3, whichever floor command the answer belongs
        // to.
        out.extensionId = extensionIdOfAddress(byte2);
        break;
    }
}

void readSetting(const SettingSpec& spec, UnitAnswer& out) {
    using Kind = UnitAnswer::Kind;
    out.setting = &spec;
    // The query value is tested first, so a status equal to it counts as a value answer even for a
    // time, where every other status is an acknowledgement.
    if (out.status == spec.queryParam)
        out.kind = Kind::SettingValue;
    else if (spec.isSeconds() || isSettableParam(spec, out.status))
        // A time's acknowledgement says nothing about it beyond not being a query answer.
        out.kind = Kind::SettingAcknowledged;
    else
        out.kind = Kind::SettingOther;
}
}  // namespace

std::optional<UnitAnswer> decodeAnswer(const FrameBytes& frame, PortReading reading) {
    if (frame[0] != kResponseLead || !hasMatchingChecksum(frame)) return std::nullopt;
    const CommandSpec* command = findCommand(frame[1]);
    if (!command) return std::nullopt;

    using Kind = UnitAnswer::Kind;
    UnitAnswer out;
    out.code = command->code;
    out.extension = command->isExtension();
    out.status = frame[2];
    out.flags = frame[3];
    out.value = frame[6];

    switch (command->action) {
    case CommandAction::SetFloor:
        out.kind = Kind::FloorStored;
        out.floor = floorTextOf(frame);  // the floor the unit echoes
        break;
    case CommandAction::QueryFloor:
        out.kind = Kind::Floor;
        out.floor = floorTextOf(frame);
        break;
    case CommandAction::DeleteFloor:
        out.kind = out.flags == kDeleteAllFlags ? Kind::DeletedAll : Kind::FloorDeleted;
        break;
    case CommandAction::Setting:
        // The pointer is dereferenced, so each Setting row of kCommands needs a row with the same
        // code in kSettings.
        readSetting(*command->setting(), out);
        return out;
    }
    // A delete-all concerns no single port, so port and extensionId keep their 0.
    if (out.kind != Kind::DeletedAll) readAddress(frame, reading, out);
    return out;
}

}  // namespace liftdesk
