// Request building from whatever a user can type into a floor box, for every operation the window
// asks for: either a refusal or a well-formed frame whose floor nibbles are decimal.
#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/floor_codec.h"
#include "protocol/port_byte.h"
#include "window/request_builder.h"

using namespace liftdesk;

namespace {
// An operation the window could ask for, from three bytes: its kind, its port and ID, its setting.
UnitOperation operationOf(const std::uint8_t* data) {
    const int port = (data[1] & 0x0F) + 1;
    const int id = (data[1] >> 4) + 1;
    const SettingSpec& spec = kSettings[data[2] % kSettingCount];
    switch (data[0] % 9) {
    case 0: return UnitOperation::getFloor(port);
    case 1: return UnitOperation::setFloor(port, {});
    case 2: return UnitOperation::deleteFloor(port);
    case 3: return UnitOperation::getExt(id, port);
    case 4: return UnitOperation::setExt(id, port, {});
    case 5: return UnitOperation::deleteExt(id, port);
    case 6: return UnitOperation::getSetting(spec);
    case 7: return UnitOperation::setSetting(spec, data[1]);
    default: return UnitOperation::deleteAll();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;

    const UnitOperation op = operationOf(data);
    const bool deleteAll = data[3] & 2;
    const std::string boxText(reinterpret_cast<const char*>(data + 4), size - 4);

    RequestBuilder builder;
    if (deleteAll) builder.markDeleteAll();
    RequestOutcome out = builder.build(op, true, [&](int port) {
        // The box read is always the box of a real port.
        if (port < 1 || port > kPortCount) __builtin_trap();
        return boxText;
    });
    if (builder.deleteAllMarked()) __builtin_trap();
    if (!out.ready()) return 0;
    if (!hasMatchingChecksum(out.frame.bytes) || out.frame.bytes[0] != kRequestLead) __builtin_trap();
    if (op.kind == UnitOperation::Kind::SetFloor || op.kind == UnitOperation::Kind::SetExt) {
        const std::size_t digits = (out.frame.flags() >> 4) & 0x07;
        if (digits < 1 || digits > 5) __builtin_trap();
    }
    return 0;
}
