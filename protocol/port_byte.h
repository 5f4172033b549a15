#pragma once
// How a port (and an extension ID) travels in byte 2 of a frame, both ways. The one place that
// knows the packed-decimal ports, the composite address and the window's reading of an answer.

#include <cstdint>

namespace liftdesk {

// The unit has sixteen ports, and sixteen extension IDs per port in extension mode.
constexpr int kPortCount = 16;
constexpr int kExtensionIdCount = 16;

// Ports 10 to 16 travel as 0x10 to 0x16 (packed decimal) in the port commands (CommandAddress::PortByte).
// The comparison is on the signed byte, so 0x80 and above are never adjusted.
std::uint8_t adjustRequestParam(std::uint8_t code, std::uint8_t param);

// Composite address of an extension ID (1..16) on a port (1..16): (id - 1) * 16 + (port - 1).
constexpr std::uint8_t compositeAddress(int extensionId, int port) {
    return static_cast<std::uint8_t>(((extensionId - 1) << 4) | ((port - 1) & 0x0F));
}
constexpr int portOfAddress(std::uint8_t address) { return (address & 0x0F) + 1; }
constexpr int extensionIdOfAddress(std::uint8_t address) { return (address >> 4) + 1; }

// The port a port byte names: 1 to 9 as themselves, 10 to 16 from 0x10 to 0x16; 0 for any other byte.
int portOfPortByte(std::uint8_t byte);

// The window's reading of an answer's byte 2 in normal mode: every byte of 0x10 and above is
// reduced by 6 whatever the command (packed decimal back to binary).
std::uint8_t normalModeAnswerByte(std::uint8_t byte2);

// The port the window takes an answer to be about: in normal mode the reduced byte as a signed
// number (0 and numbers beyond 16 name no row); in extension mode the low nibble + 1.
int windowAnswerPort(std::uint8_t byte2, bool extensionMode);

}  // namespace liftdesk
