/*
 * Words a file error for the user. keyFor chooses the text from the error code, refined by the
 * kind of file that was found or by the system error. fileFailureText then fills that text's
 * placeholders, and reasonText supplies the cause in words.
 */
#include "window/file_failure_text.h"

#include <cerrno>

#include "i18n/placeholder_text.h"
#include "files/file_locations.h"
#include "files/safe_file.h"
#include "files/system_error.h"

namespace liftdesk {

namespace {
const char* notRegularKey(const Error& error) {
    const std::string& what = error.detail;
    if (what == kNotRegularDirectory) return "IDD_FILEFAIL_DIRECTORY";
    // ENXIO is what opening a FIFO for writing without blocking gives when nobody has it open for
    // reading, so it gets its own text.
    if (what == kNotRegularFifo) return error.systemError == ENXIO ? "IDD_FILEFAIL_FIFO_NOREADER" : "IDD_FILEFAIL_FIFO";
    if (what == kNotRegularSocket) return "IDD_FILEFAIL_SOCKET";
    // Any other detail is reported as a device.
    return "IDD_FILEFAIL_DEVICE";
}

// A system error the texts name themselves, else `other` with its cause ({reason}).
const char* byCause(int systemError, const char* denied, const char* other) {
    // Reads and writes share this choice: the caller passes its own denied and general texts,
    // while a full disk reads the same for both.
    switch (systemErrorKind(systemError)) {
    case SystemErrorKind::AccessDenied: return denied;
    case SystemErrorKind::DiskFull: return "IDD_FILEFAIL_DISKFULL";
    default: break;
    }
    return other;
}

// The cause in the window's language where it has words for it, else the system's own sentence
// ("read-only file system"), never a bare number.
std::string reasonText(int systemError, const TextLookup& lookup) {
    const char* key = nullptr;
    switch (systemErrorKind(systemError)) {
    case SystemErrorKind::ReadOnly: key = "IDD_SYSERR_READONLY"; break;
    case SystemErrorKind::SymlinkLoop: key = "IDD_SYSERR_LOOP"; break;
    case SystemErrorKind::NameTooLong: key = "IDD_SYSERR_NAMETOOLONG"; break;
    case SystemErrorKind::NotFolder: key = "IDD_SYSERR_NOTFOLDER"; break;
    case SystemErrorKind::InputOutput: key = "IDD_SYSERR_IO"; break;
    default: break;
    }
    // An empty lookup result is treated like a cause without a key, so a language file lacking the
    // entry still yields the system's sentence.
    std::string text = key ? lookup(key, kLongText) : std::string();
    if (text.empty()) {
        // The first capital is lowered only if the second character is not a capital too, so an
        // abbreviation at the start keeps its form.
        text = systemErrorText(systemError);
        // A sentence of the system's, inside ours: it starts in lower case and has no full stop.
        if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && !(text.size() > 1 && text[1] >= 'A' && text[1] <= 'Z'))
            text[0] = static_cast<char>(text[0] - 'A' + 'a');
        // Strips from the end until another character appears, so a mixed ending such as ".\r\n"
        // goes completely.
        while (!text.empty() && (text.back() == '.' || text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.pop_back();
    }
    return text;
}

const char* keyFor(const Error& error) {
    switch (error.code) {
    case ErrorCode::FileMissing: return "IDD_FILEFAIL_MISSING";
    case ErrorCode::FileNotRegular: return notRegularKey(error);
    case ErrorCode::FileTooLarge: return "IDD_FILEFAIL_TOOLARGE";
    case ErrorCode::FileUnreadable:
        return byCause(error.systemError, "IDD_FILEFAIL_READ_DENIED", "IDD_FILEFAIL_UNREADABLE");
    case ErrorCode::FileUndecodable: return "IDD_FILEFAIL_UNDECODABLE";
    case ErrorCode::FileHardLinked: return "IDD_FILEFAIL_HARDLINKED";
    default: break;
    }
    // Every code not handled above is worded as a failed save, so a new read error needs its own
    // case.
    return byCause(error.systemError, "IDD_FILEFAIL_WRITE_DENIED", "IDD_FILEFAIL_WRITE");
}
}  // namespace

std::string fileFailureText(const Error& error, const TextLookup& lookup) {
    if (!lookup) return {};
    // The reason is worked out for every error, whether or not the chosen text contains {reason}.
    // The limit is a whole number of MiB; the division drops any remainder.
    return filledPlaceholders(lookup(keyFor(error), kLongText),
                              {{"{file}", displayPath(error.subject)},
                               {"{limit}", std::to_string(kMaxTextFileBytes / (1024 * 1024))},
                               {"{links}", std::to_string(error.links)},
                               {"{code}", std::to_string(error.systemError)},
                               {"{reason}", reasonText(error.systemError, lookup)}});
}

}  // namespace liftdesk
