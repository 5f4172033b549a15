#pragma once
// What an eight-byte frame means: a request liftctl (or the window) would send, an answer of the
// unit, or neither and why. Used by `decode`, `monitor` and the pairing of answers to requests.

#include <optional>
#include <string>
#include <vector>

#include "protocol/unit_operation.h"
#include "protocol/frames.h"

namespace liftdesk {

struct FrameMeaning {
    enum class Kind { Request, Answer, Invalid };

    Kind kind = Kind::Invalid;
    UnitOperation op;                   // what is asked, or what is answered
    std::optional<std::string> value;   // answer to a query: the floor ("" for none) or setting value
    std::string valueProblem;           // answer to a query whose value byte names nothing
    std::vector<std::string> problems;  // why the frame is invalid
};

// Requests must be exactly what encodeRequest() builds for the operation they name; answers are
// read by decodeAnswer() with ports by command (packed decimal or composite, as kCommands says).
FrameMeaning decodeFrame(const FrameBytes& frame);

// One line: "request get floor 12", "answer to get floor 12: 123", "invalid: checksum ...".
std::string describeMeaning(const FrameMeaning& meaning);

}  // namespace liftdesk
