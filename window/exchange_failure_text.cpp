/*
 * Builds the message for a failed exchange. mainKey picks the first sentence from the error code,
 * and a missing answer can add lines for the error's other counts. Each key is then looked up,
 * filled with the same set of placeholders and joined by line breaks.
 */
#include "window/exchange_failure_text.h"

#include <vector>

#include "i18n/placeholder_text.h"

namespace liftdesk {

namespace {
// The sentence for attempts whose request never left, by what the line said.
const char* unsentKey(ErrorCode cause) {
    switch (cause) {
    case ErrorCode::WriteTimedOut: return "IDD_EXCHANGE_UNSENT_TIMEOUT";
    case ErrorCode::LineGone: return "IDD_EXCHANGE_UNSENT_CLOSED";
    default: break;
    }
    return "IDD_EXCHANGE_UNSENT";
}

// Codes without a case of their own are worded as a lost line.
const char* mainKey(const Error& error) {
    switch (error.code) {
    case ErrorCode::NoAnswer: return "IDD_EXCHANGE_NOANSWER";
    case ErrorCode::RequestUnsent: return unsentKey(error.cause);
    case ErrorCode::AnswerUnreadable: return "IDD_EXCHANGE_BADVALUE";
    case ErrorCode::TelnetConverter: return "IDD_EXCHANGE_TELNET";
    case ErrorCode::Interrupted:
        // An empty subject means there is no request to name, so the wording without one is
        // chosen.
        return error.subject.empty() ? "IDD_EXCHANGE_STOPPED" : "IDD_EXCHANGE_STOPPED_WAITING";
    default: break;
    }
    return "IDD_EXCHANGE_LINEGONE";
}
}  // namespace

std::string exchangeFailureText(const Error& error, const TextLookup& lookup) {
    if (!lookup) return {};
    std::vector<std::pair<const char*, long>> lines{{mainKey(error), 0}};
    if (error.code == ErrorCode::NoAnswer) {
        // Uses the same sentences as a request that was never sent, here as a second line after
        // the no-answer one.
        if (error.unsent) lines.emplace_back(unsentKey(error.cause), 0);
        if (error.passedOver) lines.emplace_back("IDD_EXCHANGE_PASSEDOVER", error.passedOver);
        if (error.noiseBytes) lines.emplace_back("IDD_EXCHANGE_NOISE", error.noiseBytes);
    }
    std::string text;
    // Only {count} differs from line to line. With passedOver 2 and noiseBytes 5 it is 0 in the
    // first line, 2 in the next and 5 in the last.
    for (const auto& [key, count] : lines) {
        const std::string line = filledPlaceholders(lookup(key, kLongText),
                                                    {{"{request}", error.subject},
                                                     {"{attempts}", std::to_string(error.attempts)},
                                                     {"{ms}", std::to_string(error.waitMs)},
                                                     {"{unsent}", std::to_string(error.unsent)},
                                                     {"{count}", std::to_string(count)}});
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

}  // namespace liftdesk
