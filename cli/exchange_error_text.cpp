/*
 * Turns the Error of a failed request into one line of text. The error's code picks the wording.
 * The no-answer text is put together from whichever counts are not zero, and it shares its unsent
 * wording with the case of a request that was not written. Codes without a case of their own end
 * at lineErrorText.
 */
#include "cli/exchange_error_text.h"

#include "cli/line_error_text.h"

namespace liftdesk {

namespace {
std::string attemptsText(int n) { return std::to_string(n) + (n == 1 ? " attempt" : " attempts"); }

std::string quoted(const std::string& label) { return "'" + label + "'"; }

std::string closedAtOnceText() { return "the converter closed the connection at once (another client may hold it)"; }

// "the request 'get floor 3' could not be written within 3 s (...)". A line that gave no reason
// says only that the request did not go out.
std::string unsentText(const Error& error) {
    if (error.cause == ErrorCode::ClosedAtOnce) return "the request " + quoted(error.subject) + " could not be written: " + closedAtOnceText();
    // These two causes have line wording that can finish this sentence. The new Error carries the
    // cause as its code and nothing else, so lineErrorText gets no subject or counts from here.
    const bool known = error.cause == ErrorCode::WriteTimedOut || error.cause == ErrorCode::LineGone;
    return "the request " + quoted(error.subject) + " " +
           (known ? lineErrorText(Error{error.cause}) : std::string("could not be written to the line"));
}

std::string noAnswerText(const Error& error) {
    std::string text = "no answer to " + quoted(error.subject) + " after " + attemptsText(error.attempts) + " of " +
                       std::to_string(error.waitMs) + " ms";
    // Unsent tries are counted apart from the attempts: 2 attempts and 1 unsent read "after 2
    // attempts of 100 ms; 1 attempt more: the request ...".
    if (error.unsent) text += "; " + attemptsText(error.unsent) + " more: " + unsentText(error);
    if (error.passedOver) text += "; " + std::to_string(error.passedOver) + " other answer(s) passed over";
    if (error.noiseBytes) {
        text += "; " + std::to_string(error.noiseBytes) + " byte(s) that formed no valid frame";
        // Hex text takes three characters a byte, less the last space: 8 characters hold (8 + 1) /
        // 3 = 3 bytes. With 5 noise bytes counted, " ..." marks the rest.
        if (!error.noise.empty())
            text += " (" + error.noise + (error.noiseBytes > static_cast<long>((error.noise.size() + 1) / 3) ? " ..." : "") + ")";
    }
    if (!error.holder.empty())
        text += "; " + error.holder + " has the port open (without a lock) and may have taken the answers";
    return text;
}
}  // namespace

std::string exchangeErrorText(const Error& error) {
    switch (error.code) {
    case ErrorCode::NoAnswer: return noAnswerText(error);
    case ErrorCode::RequestUnsent:
        if (error.cause == ErrorCode::ClosedAtOnce) return closedAtOnceText();
        return unsentText(error) + (error.unsent > 1 ? " (" + attemptsText(error.unsent) + ")" : std::string());
    case ErrorCode::LineGone: return "the line closed (is the device still there?)";
    case ErrorCode::ClosedAtOnce: return closedAtOnceText();
    case ErrorCode::Interrupted:
        if (error.subject.empty()) return "interrupted";
        // Stopped before any attempt left: the line was not taking the request.
        if (error.attempts == 0 && error.unsent > 0) return "interrupted while waiting for the line to take " + quoted(error.subject);
        return "interrupted while waiting for the answer to " + quoted(error.subject);
    case ErrorCode::AnswerUnreadable: return "the unit answered " + quoted(error.subject) + " with " + error.detail;
    default: break;
    }
    return lineErrorText(error);
}

}  // namespace liftdesk
