// Request building from whatever a user can type into a floor box, in either mode, for every
// code: either a refusal or a well-formed frame whose floor nibbles are decimal.
#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/floor_codec.h"
#include "window/request_builder.h"

using namespace liftdesk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;

    const std::uint8_t code = data[0] % 16;
    const std::uint8_t param = data[1];
    const bool extensionMode = data[2] & 1;
    const bool deleteAll = data[2] & 2;
    const std::string boxText(reinterpret_cast<const char*>(data + 3), size - 3);

    RequestBuilder builder;
    if (deleteAll) builder.markDeleteAll();
    RequestOutcome out = builder.build(code, param, true, extensionMode, [&](int port) {
        // In extension mode the port comes from the address's low nibble and is always a real port.
        if (extensionMode && (port < 1 || port > 16)) __builtin_trap();
        return boxText;
    });
    if (builder.deleteAllMarked()) __builtin_trap();
    if (!out.ready()) return 0;
    if (!hasMatchingChecksum(out.frame.bytes) || out.frame.bytes[0] != kRequestLead) __builtin_trap();
    if (code == CMD_FLOOR_SET || code == CMD_EXT_SET) {
        const std::size_t digits = (out.frame.flags() >> 4) & 0x07;
        if (digits < 1 || digits > 5) __builtin_trap();
    }
    return 0;
}
