#include "session/answer_wait.h"

#include <algorithm>

#include "client/value_checks.h"
#include "files/ini_file.h"

namespace liftdesk {

int readAnswerWaitMs(const std::string& settingsPath) {
    const Result<IniDocument> read = IniDocument::read(settingsPath);
    if (!read) return kDefaultAnswerWaitMs;
    // Plain decimal digits, at most nine of them, as liftctl reads a number.
    const std::optional<long> ms = parseDecimal(read.value().get("Link", "AnswerWaitMs"));
    if (!ms) return kDefaultAnswerWaitMs;
    return static_cast<int>(std::clamp<long>(*ms, kMinAnswerWaitMs, kMaxAnswerWaitMs));
}

}  // namespace liftdesk
