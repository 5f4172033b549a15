/*
 * Reads the answer wait from the settings file; an unreadable file or a value that isn't plain
 * digits gives the default.
 */
#include "window/answer_wait.h"

#include <algorithm>

#include "files/ini_file.h"

namespace liftdesk {

int readAnswerWaitMs(const std::string& settingsPath) {
    const Result<IniDocument> read = IniDocument::read(settingsPath);
    if (!read) return kDefaultAnswerWaitMs;
    const std::string text = read.value().get("Link", "AnswerWaitMs");
    // Nine digits at most keep std::stoi within int (999999999 fits), so it cannot throw. A sign
    // or blank also means the default.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return kDefaultAnswerWaitMs;
    // A number outside the limits moves to the nearer limit instead of falling back to the
    // default.
    return std::clamp(std::stoi(text), kMinAnswerWaitMs, kMaxAnswerWaitMs);
}

}  // namespace liftdesk
