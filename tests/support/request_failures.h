#pragma once
// Errors of a request to the unit that failed, as the unit client gives them, for the tests of
// the texts that word them: the request is always 'get floor 3', each attempt waits 100 ms.

#include "base/result.h"

namespace liftdesk::test {

inline Error requestFailure(ErrorCode code) {
    Error error{code};
    error.subject = "get floor 3";
    return error;
}

inline Error noAnswerFailure(int attempts, int unsent, ErrorCode cause, int passedOver, long noiseBytes) {
    Error error = requestFailure(ErrorCode::NoAnswer);
    error.attempts = attempts;
    error.waitMs = 100;
    error.unsent = unsent;
    error.cause = cause;
    error.passedOver = passedOver;
    error.noiseBytes = noiseBytes;
    return error;
}

inline Error unsentFailure(int attempts, ErrorCode cause) {
    Error error = requestFailure(ErrorCode::RequestUnsent);
    error.unsent = attempts;
    error.cause = cause;
    return error;
}

}  // namespace liftdesk::test
