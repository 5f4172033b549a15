#pragma once
// What leaves the link session for each answer of the unit: the answer as a value, the request it
// answers, and the extension mode before and after it. Which controls an answer fills is the
// screen's business (window/response_dispatcher), on the screen's own thread; the session only
// decodes, pairs the answer with a request in flight and follows the unit's port function.

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/extension_mode.h"
#include "protocol/frames.h"
#include "protocol/unit_answer.h"
#include "session/requests_in_flight.h"

namespace liftdesk {

struct LinkAnswer {
    UnitAnswer answer;             // decoded in the extension mode of its moment
    FrameBytes frame{};            // as received
    // The command code of the request it answers; false `requested`: no request awaited it (an
    // answer of a noisy line, a flood, a second answer to one request): nothing is shown for it
    // and the mode stays.
    std::uint8_t request = 0;
    bool requested = true;
    bool extensionBefore = false;  // the extension mode when it arrived
    bool extensionAfter = false;   // the mode it leaves (a port function answer switches it)
};

using LinkAnswers = std::vector<LinkAnswer>;

// The extension mode an answer leaves the unit in: a port function of extension IDs (its last
// option) switches it on; any other known port function, acknowledged or read, switches it off.
bool extensionModeAfter(const UnitAnswer& answer, bool before);

// An answer already paired with its request (the whole-unit job's client): the mode followed.
LinkAnswer followedAnswer(const UnitAnswer& answer, const FrameBytes& frame, ExtensionMode& mode);

// The session's reading of answer frames: decoded in the current mode, paired with the requests
// in flight when `asked` is given (else every answer counts as asked for), the mode followed.
class AnswerReader {
public:
    explicit AnswerReader(ExtensionMode& mode, RequestsInFlight* asked = nullptr) : mode_(mode), asked_(asked) {}

    // nullopt when the frame is dropped (checksum, lead byte) or its code is no command.
    std::optional<LinkAnswer> read(const FrameBytes& frame);

private:
    ExtensionMode& mode_;
    RequestsInFlight* asked_;
};

}  // namespace liftdesk
