/*
 * Builds and checks the eight-byte frames and renders bytes as hex text. Both create functions lay
 * out bytes 0 to 6 and leave byte 7 to sealFrame, which uses the same sum that hasMatchingChecksum
 * compares, so a built frame passes the check.
 */
#include "protocol/frames.h"

#include "base/hex_text.h"

namespace liftdesk {

std::uint8_t frameChecksum(const FrameBytes& bytes) {
    unsigned sum = 0;
    // Byte 7 stays out of the sum, so sealing a frame twice changes nothing. 82 02 12 8F FF FF FF
    // adds up to 0x422, and 0x22 XOR 0x82 gives 0xA0.
    for (std::size_t i = 0; i < 7; ++i) sum += bytes[i];
    return static_cast<std::uint8_t>((sum & 0xFF) ^ bytes[0]);
}

bool hasMatchingChecksum(const FrameBytes& bytes) { return frameChecksum(bytes) == bytes[7]; }

void sealFrame(FrameBytes& bytes) { bytes[7] = frameChecksum(bytes); }

std::string bytesToHex(const std::uint8_t* data, std::size_t count) {
    std::string out;
    out.reserve(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        if (i) out += ' ';
        appendHex(out, data[i]);
    }
    return out;
}

std::string frameToHex(const FrameBytes& bytes) { return bytesToHex(bytes.data(), bytes.size()); }

RequestFrame RequestFrame::create(std::uint8_t code, std::uint8_t param, std::uint8_t flags, std::uint8_t b4,
                                  std::uint8_t b5, std::uint8_t b6) {
    RequestFrame f;
    f.bytes = {kRequestLead, code, param, flags, b4, b5, b6, 0};
    sealFrame(f.bytes);
    return f;
}

ResponseFrame ResponseFrame::create(std::uint8_t code, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                                    std::uint8_t b5, std::uint8_t b6) {
    ResponseFrame f;
    f.bytes = {kResponseLead, code, b2, b3, b4, b5, b6, 0};
    sealFrame(f.bytes);
    return f;
}

}  // namespace liftdesk
