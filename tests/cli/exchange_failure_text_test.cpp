// liftctl's English for a request to the unit that failed: one sentence per Error, with its facts.
#include "cli/exchange_failure_text.h"

#include <gtest/gtest.h>

#include "tests/support/request_failures.h"

namespace liftdesk {
namespace {

using test::noAnswerFailure;
using test::requestFailure;
using test::unsentFailure;

// Builds one Error for each way a request can fail and compares the whole sentence that
// exchangeFailureText makes of it. The helpers fill in the request and the counts, while errors
// made directly carry no request. The rows come in pairs that show which facts change the wording:
// zero counts leave their clauses out, and an interruption names the request when there is one.
TEST(ExchangeFailureText, SaysWhatHappenedToTheRequest) {
    // Built ahead of the table because its detail is set separately; the sentence puts that text
    // straight after "with".
    Error unreadable = requestFailure(ErrorCode::AnswerUnreadable);
    unreadable.detail = "bytes 3 to 6 hold no floor of 1 to 5 digits";
    // A number of attempts is added to an unsent request when there were two, not for a single
    // one. The Telnet advice replaces the whole sentence, whether or not a request was waiting to
    // be written.
    const struct {
        const char* name;
        Error error;
        const char* says;
    } rows[] = {
        {"no answer", noAnswerFailure(1, 0, ErrorCode::Other, 0, 0), "no answer to 'get floor 3' after 1 attempt of 100 ms"},
        {"no answer, every fact", noAnswerFailure(2, 1, ErrorCode::LineGone, 3, 9),
         "no answer to 'get floor 3' after 2 attempts of 100 ms; 1 attempt more: the request 'get floor 3' could not "
         "be written: the line closed (is the device still there?); 3 other answer(s) passed over; 9 byte(s) that "
         "formed no valid frame"},
        {"never written once", unsentFailure(1, ErrorCode::WriteTimedOut),
         "the request 'get floor 3' could not be written within 3 s (the line takes no bytes: flow control, or a "
         "stalled adapter?)"},
        {"never written twice, no reason", unsentFailure(2, ErrorCode::LineWriteFailed),
         "the request 'get floor 3' could not be written to the line (2 attempts)"},
        {"line gone", Error{ErrorCode::LineGone}, "the line closed (is the device still there?)"},
        {"a Telnet converter named tcp://", Error::line(ErrorCode::TelnetConverter, "tcp://192.0.2.1:4001"),
         "the converter speaks Telnet/RFC 2217: use rfc2217://HOST:PORT"},
        {"a Telnet converter, the request unsent", unsentFailure(1, ErrorCode::TelnetConverter),
         "the converter speaks Telnet/RFC 2217: use rfc2217://HOST:PORT"},
        {"stopped waiting", requestFailure(ErrorCode::Interrupted), "interrupted while waiting for the answer to 'get floor 3'"},
        {"stopped between requests", Error{ErrorCode::Interrupted}, "interrupted"},
        {"answer names nothing", unreadable,
         "the unit answered 'get floor 3' with bytes 3 to 6 hold no floor of 1 to 5 digits"},
    };
    // Equality and not a search, so a stray clause or a doubled separator fails too.
    for (const auto& row : rows) EXPECT_EQ(exchangeFailureText(row.error), row.says) << row.name;
}

}  // namespace
}  // namespace liftdesk
