#pragma once
// The eight-byte frames exchanged with the elevator-control interface unit, and the command codes.
// Frames are plain values: building, checksumming and reading them does no I/O.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/port_byte.h"

namespace liftdesk {

enum CommandCode : std::uint8_t {
    CMD_FLOOR_SET = 1,
    CMD_FLOOR_QUERY = 2,
    CMD_FLOOR_DELETE = 3,
    CMD_CARD_PERMISSION = 4,
    CMD_UNLOCK_TIME_1 = 5,
    CMD_UNLOCK_TIME_2 = 6,
    CMD_SYSTEM_TYPE = 7,
    CMD_DOCKING_MODE = 8,
    CMD_ELEVATOR_CALL = 9,
    CMD_PORT_FUNCTION = 10,
    CMD_EXT_SET = 11,
    CMD_EXT_QUERY = 12,
    CMD_EXT_DELETE = 13,
};

constexpr std::uint8_t kRequestLead = 0x82;
constexpr std::uint8_t kResponseLead = 0x63;
constexpr std::size_t kFrameSize = 8;
constexpr std::uint8_t kDefaultFlags = 0x8F;
constexpr std::uint8_t kDeleteAllFlags = 0x0F;

using FrameBytes = std::array<std::uint8_t, kFrameSize>;

// ((b0 + ... + b6) mod 256) XOR b0: the rule for requests and responses alike.
std::uint8_t frameChecksum(const FrameBytes& bytes);
bool hasMatchingChecksum(const FrameBytes& bytes);

// Fills byte 7 with the checksum of bytes 0 to 6.
void sealFrame(FrameBytes& bytes);

// Two upper-case hex digits per byte separated by single spaces: "82 02 12 8F FF FF FF A0".
std::string bytesToHex(const std::uint8_t* data, std::size_t count);
std::string frameToHex(const FrameBytes& bytes);

struct RequestFrame {
    FrameBytes bytes{};

    // Lead 0x82, the given fields, checksum last. No adjustment of the parameter is made here.
    static RequestFrame create(std::uint8_t code, std::uint8_t param, std::uint8_t flags = kDefaultFlags,
                               std::uint8_t b4 = 0xFF, std::uint8_t b5 = 0xFF, std::uint8_t b6 = 0xFF);
    std::uint8_t code() const { return bytes[1]; }
    std::uint8_t param() const { return bytes[2]; }
    std::uint8_t flags() const { return bytes[3]; }
    bool operator==(const RequestFrame& o) const { return bytes == o.bytes; }
};

struct ResponseFrame {
    FrameBytes bytes{};

    // Lead 0x63, the given fields, checksum last.
    static ResponseFrame create(std::uint8_t code, std::uint8_t b2, std::uint8_t b3 = 0xFF,
                                std::uint8_t b4 = 0xFF, std::uint8_t b5 = 0xFF, std::uint8_t b6 = 0xFF);
    std::uint8_t code() const { return bytes[1]; }
    bool operator==(const ResponseFrame& o) const { return bytes == o.bytes; }
};

}  // namespace liftdesk
