#include "window/request_builder.h"

#include "protocol/request_encoder.h"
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

RequestOutcome RequestBuilder::build(const UnitOperation& op, bool linkOpen, const FloorBoxReader& readFloorBox) {
    if (!linkOpen) {
        // The marker belongs to this one request: a refused delete-all must not mark the next one.
        deleteAllMarked_ = false;
        return refused(RequestOutcome::Status::LinkClosed, "IDD_MESSAGE5");
    }
    const bool marked = deleteAllMarked_;
    deleteAllMarked_ = false;

    UnitOperation request = op;
    const bool extension = op.kind == UnitOperation::Kind::SetExt;
    const bool setsFloor = extension || op.kind == UnitOperation::Kind::SetFloor;
    if (setsFloor) {
        if (extension) trace("(id&0x0f)+1= %d\n", op.port);
        std::string text = readFloorBox ? readFloorBox(op.port) : std::string();
        if (text.size() > kFloorBoxReadLimit) text.resize(kFloorBoxReadLimit);
        trace("%s\n", text.c_str());
        request.floor = std::move(text);
    }
    // Only a floor that is not 1 to 5 decimal digits has no request.
    const std::optional<RequestFrame> frame = encodeRequest(request);
    if (!frame) return refused(RequestOutcome::Status::BadFloorText, extension ? "IDD_MESSAGE27" : "IDD_MESSAGE6");

    RequestOutcome out;
    out.frame = *frame;
    // A floor's digit count takes byte 3 whatever the marker says.
    if (marked && !setsFloor) {
        out.frame.bytes[3] = kDeleteAllFlags;
        sealFrame(out.frame.bytes);
    }
    return out;
}

}  // namespace liftdesk
