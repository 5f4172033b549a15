#include "window/request_builder.h"

#include "protocol/request_encoder.h"
#include "window/box_reading.h"
#include "window/trace.h"
#include "window/notice_keys.h"

namespace liftdesk {

namespace {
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
        return refused(RequestOutcome::Status::LinkClosed, kLinkClosedForRequestNotice);
    }
    const bool marked = deleteAllMarked_;
    deleteAllMarked_ = false;

    UnitOperation request = op;
    const bool extension = op.kind == UnitOperation::Kind::SetExt;
    const bool setsFloor = extension || op.kind == UnitOperation::Kind::SetFloor;
    if (setsFloor) {
        if (extension) trace("(id&0x0f)+1= %d\n", op.port);
        const std::string box = readFloorBox ? readFloorBox(op.port) : std::string();
        trace("%s\n", std::string(boxReading(box)).c_str());
        // The check Set all makes of each floor box too.
        std::optional<std::string> floor = floorOfBox(box);
        if (!floor) return refused(RequestOutcome::Status::BadFloorText, extension ? kExtensionFloorNotDigitsNotice : kFloorNotDigitsNotice);
        request.floor = std::move(*floor);
    }
    RequestOutcome out;
    out.frame = *encodeRequest(request);  // a floor that passed floorOfBox always packs
    // A floor's digit count takes byte 3 whatever the marker says.
    if (marked && !setsFloor) {
        out.frame.bytes[3] = kDeleteAllFlags;
        sealFrame(out.frame.bytes);
    }
    return out;
}

}  // namespace liftdesk
