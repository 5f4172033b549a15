/*
 * Converts between port numbers and byte 2 of a frame; portOfPortByte inverts adjustRequestParam
 * by trying each port through it, so the two directions cannot drift apart.
 */
#include "protocol/port_byte.h"

#include "protocol/unit_commands.h"

namespace liftdesk {

std::uint8_t adjustRequestParam(std::uint8_t code, std::uint8_t param) {
    const auto asSigned = static_cast<std::int8_t>(param);
    const CommandSpec* command = findCommand(code);
    // Port 10 becomes 0x10 and port 16 becomes 0x16; setting values, composite addresses and
    // unknown codes pass unchanged.
    if (command && command->address == CommandAddress::PortByte && asSigned >= 10)
        return static_cast<std::uint8_t>(param + 6);
    return param;
}

int portOfPortByte(std::uint8_t byte) {
    for (int port = 1; port <= kPortCount; ++port)
        if (adjustRequestParam(CMD_FLOOR_QUERY, static_cast<std::uint8_t>(port)) == byte) return port;
    return 0;
}

std::uint8_t normalModeAnswerByte(std::uint8_t byte2) {
    return byte2 >= 0x10 ? static_cast<std::uint8_t>(byte2 - 6) : byte2;
}

int windowAnswerPort(std::uint8_t byte2, bool extensionMode) {
    if (extensionMode) return portOfAddress(byte2);
    // Byte 0x90 is reduced to 0x8A, which reads as -118 and so matches no port.
    return static_cast<std::int8_t>(normalModeAnswerByte(byte2));
}

}  // namespace liftdesk
