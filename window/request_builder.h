#pragma once
// Builds the request of one window action, or refuses it before any byte leaves.
// Window thread only: requests are built and sent one at a time.

#include <cstdint>
#include <functional>
#include <string>

#include "protocol/frames.h"
#include "i18n/text_lookup.h"

namespace liftdesk {

struct RequestOutcome {
    enum class Status { Ready, LinkClosed, BadFloorText };
    Status status = Status::Ready;
    RequestFrame frame;      // the request to write, when Ready
    std::string noticeKey;   // the notice to show, when refused
    int noticeCapacity = kLongText;

    bool ready() const { return status == Status::Ready; }
};

// The port whose floor box a floor-set request reads: the parameter itself in normal mode, the
// port in the low four bits of the composite address in extension mode.
int floorPortForRequest(std::uint8_t param, bool extensionMode);

class RequestBuilder {
public:
    // Text of the floor box of port 1..16; called only for codes 1 and 11.
    using FloorBoxReader = std::function<std::string(int port)>;

    // One-shot: the next request built carries 0x0F in byte 3. Set by delete-all just before it
    // sends; cleared by that request, or by its refusal when the link is closed.
    void markDeleteAll() { deleteAllMarked_ = true; }
    bool deleteAllMarked() const { return deleteAllMarked_; }

    // A closed link refuses with "IDD_MESSAGE5"; a floor text that is not 1 to 5 decimal digits
    // refuses with "IDD_MESSAGE6" ("IDD_MESSAGE27" in extension mode). Writes the
    // floor-set traces to standard output.
    RequestOutcome build(std::uint8_t code, std::uint8_t param, bool linkOpen, bool extensionMode,
                         const FloorBoxReader& readFloorBox = {});

private:
    bool deleteAllMarked_ = false;
};

}  // namespace liftdesk
