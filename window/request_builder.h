#pragma once
// Builds the request of one window action (a unit operation), or refuses it before any byte
// leaves. Window thread only: requests are built and sent one at a time.

#include <functional>
#include <string>

#include "i18n/text_lookup.h"
#include "protocol/frames.h"
#include "protocol/unit_operation.h"

namespace liftdesk {

struct RequestOutcome {
    enum class Status { Ready, LinkClosed, BadFloorText };
    Status status = Status::Ready;
    RequestFrame frame;      // the request to write, when Ready
    std::string noticeKey;   // the notice to show, when refused
    int noticeCapacity = kLongText;

    bool ready() const { return status == Status::Ready; }
};

class RequestBuilder {
public:
    // Text of the floor box of port 1..16; called only for the floor-set operations.
    using FloorBoxReader = std::function<std::string(int port)>;

    // One-shot: the next request built carries 0x0F in byte 3. Set by delete-all just before it
    // sends; cleared by that request, or by its refusal when the link is closed.
    void markDeleteAll() { deleteAllMarked_ = true; }
    bool deleteAllMarked() const { return deleteAllMarked_; }

    // A set-floor operation takes its floor from the box of its port. A closed link refuses with
    // "IDD_MESSAGE5"; a floor text that is not 1 to 5 decimal digits refuses with "IDD_MESSAGE6"
    // ("IDD_MESSAGE27" for an extension floor). Writes the floor-set traces.
    RequestOutcome build(const UnitOperation& op, bool linkOpen, const FloorBoxReader& readFloorBox = {});

private:
    bool deleteAllMarked_ = false;
};

}  // namespace liftdesk
