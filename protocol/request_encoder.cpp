/*
 * Turns a unit operation into a sealed request in two stages: requestWords picks code, parameter
 * and flags from the kind, then encodeRequest packs the floor of a set operation and applies the
 * port-byte rule. The words therefore still hold the plain port number, while the frame holds its
 * packed form.
 */
#include "protocol/request_encoder.h"

#include "protocol/floor_codec.h"
#include "protocol/port_byte.h"

namespace liftdesk {

RequestWords requestWords(const UnitOperation& op) {
    using Kind = UnitOperation::Kind;
    const auto portParam = static_cast<std::uint8_t>(op.port);
    const std::uint8_t address = op.isExtKind() ? compositeAddress(op.extensionId, op.port) : 0;

    std::uint8_t code = 0;
    std::uint8_t param = 0;
    std::uint8_t flags = kDefaultFlags;
    switch (op.kind) {
    case Kind::GetFloor: code = CMD_FLOOR_QUERY; param = portParam; break;
    case Kind::SetFloor: code = CMD_FLOOR_SET; param = portParam; break;
    case Kind::DeleteFloor: code = CMD_FLOOR_DELETE; param = portParam; break;
    case Kind::GetExt: code = CMD_EXT_QUERY; param = address; break;
    case Kind::SetExt: code = CMD_EXT_SET; param = address; break;
    case Kind::DeleteExt: code = CMD_EXT_DELETE; param = address; break;
    // Both setting kinds read through op.setting, so it must point to a spec; getSetting and
    // setSetting fill it in.
    case Kind::GetSetting: code = op.setting->code; param = op.setting->queryParam; break;
    case Kind::SetSetting: code = op.setting->code; param = op.param; break;
    case Kind::DeleteAll:
        // Delete-all is an extension delete of address 0 told apart only by its flags.
        code = CMD_EXT_DELETE;
        flags = kDeleteAllFlags;
        break;
    }
    return {code, param, flags};
}

std::optional<RequestFrame> encodeRequest(const UnitOperation& op) {
    using Kind = UnitOperation::Kind;
    auto [code, param, flags] = requestWords(op);
    std::uint8_t b4 = 0xFF, b5 = 0xFF, b6 = 0xFF;
    if (op.kind == Kind::SetFloor || op.kind == Kind::SetExt) {
        PackedFloor packed{};
        // A floor that cannot be packed yields no frame. Floor "12" gives flags 0xAF and bytes 4
        // to 6 as FF FF 12.
        if (!packFloor(op.floor, packed)) return std::nullopt;
        flags = packed.flags;
        b4 = packed.digits[0];
        b5 = packed.digits[1];
        b6 = packed.digits[2];
    }
    return RequestFrame::create(code, adjustRequestParam(code, param), flags, b4, b5, b6);
}

}  // namespace liftdesk
