#include "window/request_builder.h"

#include "protocol/floor_codec.h"
#include "window/trace.h"

namespace liftdesk {

namespace {
// The floor box is read with a nine-character buffer.
constexpr std::size_t kFloorBoxReadLimit = 9;

RequestOutcome refused(RequestOutcome::Status status, const char* key) {
    RequestOutcome out;
    out.status = status;
    out.noticeKey = key;
    out.noticeCapacity = kLongText;
    return out;
}
}  // namespace

int floorPortForRequest(std::uint8_t param, bool extensionMode) {
    return extensionMode ? (param & 0x0F) + 1 : param;
}

RequestOutcome RequestBuilder::build(std::uint8_t code, std::uint8_t param, bool linkOpen, bool extensionMode,
                                     const FloorBoxReader& readFloorBox) {
    if (!linkOpen) {
        // The marker belongs to this one request: a refused delete-all must not mark the next one.
        deleteAllMarked_ = false;
        return refused(RequestOutcome::Status::LinkClosed, "IDD_MESSAGE5");
    }

    std::uint8_t flags = kDefaultFlags;
    if (deleteAllMarked_) {
        flags = kDeleteAllFlags;
        deleteAllMarked_ = false;
    }
    std::uint8_t b4 = 0xFF, b5 = 0xFF, b6 = 0xFF;

    if (code == CMD_FLOOR_SET || code == CMD_EXT_SET) {
        const int port = floorPortForRequest(param, extensionMode);
        if (extensionMode) trace("(id&0x0f)+1= %d\n", port);
        std::string text = readFloorBox ? readFloorBox(port) : std::string();
        if (text.size() > kFloorBoxReadLimit) text.resize(kFloorBoxReadLimit);
        trace("%s\n", text.c_str());

        PackedFloor packed{};
        if (!packFloor(text, packed))
            return refused(RequestOutcome::Status::BadFloorText, extensionMode ? "IDD_MESSAGE27" : "IDD_MESSAGE6");
        flags = packed.flags;
        b4 = packed.digits[0];
        b5 = packed.digits[1];
        b6 = packed.digits[2];
    }

    RequestOutcome out;
    out.frame = RequestFrame::create(code, adjustRequestParam(code, param), flags, b4, b5, b6);
    return out;
}

}  // namespace liftdesk
