/*
 * Maps a UnitOperation to a command code and a parameter byte, then has RequestBuilder make the
 * frame.
 */
#include "cli/request_encoder.h"

#include "protocol/request_builder.h"

namespace liftdesk {

// The floor must be checked before the call, since the outcome is not examined for a refusal. The
// setting kinds also need op.setting to be non-null.
RequestFrame encodeRequest(const UnitOperation& op) {
    using Kind = UnitOperation::Kind;
    std::uint8_t code = 0;
    std::uint8_t param = 0;
    const auto portParam = static_cast<std::uint8_t>(op.port);
    // Extension kinds pack id and port into one byte; the others leave it 0 and do not use it.
    const std::uint8_t address = op.isExtKind() ? compositeAddress(op.extensionId, op.port) : 0;

    RequestBuilder builder;
    switch (op.kind) {
    case Kind::GetFloor: code = CMD_FLOOR_QUERY; param = portParam; break;
    case Kind::SetFloor: code = CMD_FLOOR_SET; param = portParam; break;
    case Kind::DeleteFloor: code = CMD_FLOOR_DELETE; param = portParam; break;
    case Kind::GetExt: code = CMD_EXT_QUERY; param = address; break;
    case Kind::SetExt: code = CMD_EXT_SET; param = address; break;
    case Kind::DeleteExt: code = CMD_EXT_DELETE; param = address; break;
    case Kind::GetSetting: code = op.setting->code; param = op.setting->queryParam; break;
    case Kind::SetSetting: code = op.setting->code; param = op.param; break;
    case Kind::DeleteAll:
        // Shares its command code with DeleteExt, so the builder is told before build that
        // everything is meant.
        builder.markDeleteAll();
        code = CMD_EXT_DELETE;
        param = 0;
        break;
    }
    // The floor was checked before, so the builder cannot refuse it here.
    const RequestOutcome outcome =
        builder.build(code, param, true, op.isExtKind(), [&op](int) { return op.floor; });
    return outcome.frame;
}

}  // namespace liftdesk
